#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace kvirla {

class SessionRecord;
class TFormen;

// "Spara bild…": the drawing surface as the user sees it, 762 x 514, as PNG
// with the session's record inside, so that `kvirla-render --from` makes the
// same picture again and can make a poster of the next run.
class PictureSaving : public QObject {
    Q_OBJECT
public:
    // Asks for the file to write, proposing one; empty when the user cancels.
    using Chooser = std::function<QString(const QString& proposed)>;

    PictureSaving(TFormen& window, const SessionRecord& record);

    // Tests choose without a dialog.
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }

    void save();

private:
    TFormen& window_;
    const SessionRecord& record_;
    Chooser chooser_;
};

} // namespace kvirla
