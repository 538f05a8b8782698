#pragma once

#include "info_window.h"

class QLabel;

namespace kvirla {

// "Om programmet": version, author, the tool it was written with and where to
// report faults.
class TAboutForm : public InfoWindow {
    Q_OBJECT
public:
    static constexpr QSize OuterSize{490, 333};

    explicit TAboutForm(const QWidget& mainWindow);

    // The program's contact address for faults; nobody's own.
    static constexpr const char* ContactAddress = "kvirla@example.org";

private:
    void drawPictures() override;

    QLabel* Image1 = nullptr;
};

} // namespace kvirla
