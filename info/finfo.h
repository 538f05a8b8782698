#pragma once

#include "info_window.h"

#include <QStringList>

class QLabel;

namespace kvirla {

// "Om Fraktaler": a reading list on fractals and a web page to visit.
class Taboutf : public InfoWindow {
    Q_OBJECT
public:
    static constexpr QSize OuterSize{559, 348};

    explicit Taboutf(const QWidget& mainWindow);

    static QStringList readingList();
    static constexpr const char* WebAddress = "https://sv.wikipedia.org/wiki/Fraktal";

private:
    void drawPictures() override;

    QLabel* Image1 = nullptr;
};

} // namespace kvirla
