#pragma once

#include "plot_run.h"

#include <QIODevice>

namespace kvirla {

// Writes one CSV line for every pass of every plot run it watches:
// run,pass,X,Y,px,py,drawn with X and Y as the hex digits of their six bytes.
class TraceWriter : public PlotObserver {
public:
    explicit TraceWriter(QIODevice& out);

    void runStarted() override { ++run_; }
    void pass(std::int64_t pass, Real6 x, Real6 y, std::int64_t px, std::int64_t py,
              bool drawn) override;

private:
    QIODevice& out_;
    int run_ = -1;
};

} // namespace kvirla
