#pragma once

#include <QString>

#include <cstdint>

namespace kvirla {

// The names of a film's numbered frames, from a pattern with one number in
// it: "frames/%05d.png" gives frames/00001.png, frames/00002.png and so on.
// The pattern is the user's text, never given to printf: only "%d", "%Nd"
// and "%0Nd" (N up to 20) stand for the number, and "%%" for a "%".
class FrameNames {
public:
    // Why the pattern is refused, or an empty string.
    QString read(const QString& pattern);

    // Frame `number` (from 1).
    QString name(std::uint64_t number) const;

    bool isPattern(const QString& text) const { return text.contains(QLatin1Char('%')); }

private:
    QString before_, after_;
    int width_ = 0;
    bool zeros_ = false;
};

} // namespace kvirla
