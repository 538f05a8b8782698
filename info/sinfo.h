#pragma once

#include "computer_facts.h"
#include "info_window.h"

class QLabel;

namespace kvirla {

// "Om Datorn": the processor type, the system version, the free swap space
// and the platform, as they were when the program started.
class TSysInfo : public InfoWindow {
    Q_OBJECT
public:
    static constexpr QSize OuterSize{518, 229};

    TSysInfo(const QWidget& mainWindow, const ComputerFacts& facts = gatherComputerFacts());

private:
    void drawPictures() override;

    QLabel* Image1 = nullptr;
};

} // namespace kvirla
