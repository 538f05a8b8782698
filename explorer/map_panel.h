#pragma once

#include "chaos_map.h"
#include "engine_state.h"
#include "newest_job_thread.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;

namespace kvirla {

class MapView;

// "Karta": the chaos map of two of the mode's values around the current
// ones, drawn coarse first and finer after (16 x 16 up to 256 x 256 cells),
// the current values marked. A click sets the two values; the wheel zooms
// the map's range about the cursor.
class MapPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int FinestCells = 256;

    explicit MapPanel(QWidget* parent = nullptr);
    ~MapPanel() override;

    // Maps the plane around a state's values; a state of another mode, or
    // the first one, takes the mode's default axes and range.
    void mapAround(const EngineState& state);
    bool drawing() const { return drawing_; }
    // The cells of the finest map drawn so far (for the tests).
    int cellsDrawn() const { return cellsDrawn_; }
    const chaosmap::Request& request() const { return request_; }

signals:
    // A point of the map clicked: the two values as words ("lambda=-2.31").
    void valuesChosen(const QStringList& words);

private:
    struct Job {
        EngineState base;
        chaosmap::Request request;
        std::uint64_t id;
    };
    void axesChosen();
    void start();
    void mark();
    void work(const Job& job);
    void zoom(QPointF at, double factor);
    void clicked(QPointF at);

    QComboBox* across_;
    QComboBox* up_;
    QLabel* range_;
    MapView* view_;
    EngineState base_;
    bool haveBase_ = false;
    chaosmap::Request request_;
    bool drawing_ = false;
    int cellsDrawn_ = 0;
    std::uint64_t lastId_ = 0;

    chaosmap::Progress progress_; // its cancel ends a map no longer wanted
    std::unique_ptr<NewestJobThread<Job>> worker_;
};

} // namespace kvirla
