/*
 * Splits a frame name pattern once into the text before the number, its width and padding, and the
 * text after, from which each name is then joined. A name is meaningful only after read returned
 * an empty string.
 */
#include "frame_names.h"

namespace kvirla {

namespace {

// The text with "%%" made "%": what stands around the number.
QString literal(const QString& text) {
    QString plain = text;
    return plain.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

} // namespace

QString FrameNames::read(const QString& pattern) {
    const QString refused =
        QStringLiteral("-o \"%1\" names numbered frames with one %d, %5d or %05d in it")
            .arg(pattern.left(80));
    qsizetype at = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('%')) {
            continue;
        }
        // Skipping both signs keeps the pair from being taken for a number: in "%%%d" the number
        // starts at the third sign.
        if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('%')) {
            ++i;
            continue;
        }
        if (at >= 0) {
            return refused; // a second number
        }
        at = i;
    }
    if (at < 0) {
        return refused;
    }
    qsizetype i = at + 1;
    zeros_ = i < pattern.size() && pattern[i] == QLatin1Char('0');
    if (zeros_) {
        ++i;
    }
    const qsizetype digits = i;
    // isDigit also accepts digits of other scripts, hence the ASCII bound.
    while (i < pattern.size() && pattern[i].isDigit() && pattern[i].unicode() < 128) {
        ++i;
    }
    // A width too long for an int is refused as one too wide, not read as 0.
    bool whole = true;
    width_ = i > digits ? pattern.mid(digits, i - digits).toInt(&whole) : 0;
    if (!whole || i >= pattern.size() || pattern[i] != QLatin1Char('d') || width_ > 20) {
        return refused;
    }
    before_ = literal(pattern.left(at));
    after_ = literal(pattern.mid(i + 1));
    return {};
}

QString FrameNames::name(std::uint64_t number) const {
    // Width 5 with zeros turns 42 into 00042. Only "%1" goes through arg, so a percent sign in the
    // user's text stays untouched.
    return before_ +
           QStringLiteral("%1").arg(number, width_, 10,
                                    zeros_ ? QLatin1Char('0') : QLatin1Char(' ')) +
           after_;
}

} // namespace kvirla
