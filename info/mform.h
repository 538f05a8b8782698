#pragma once

#include "info_window.h"

#include <QStringList>

namespace kvirla {

// "Att använda Kvirla": a short Swedish text on how to work the program.
class TmanForm : public InfoWindow {
    Q_OBJECT
public:
    static constexpr QSize OuterSize{475, 385};

    explicit TmanForm(const QWidget& mainWindow);

    // The fourteen lines of the text, the last one empty.
    static QStringList howToLines();
};

} // namespace kvirla
