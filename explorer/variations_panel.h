#pragma once

#include "engine_state.h"
#include "newest_job_thread.h"
#include "poster_command_line.h"
#include "variations.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <array>
#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace kvirla {

// "Variationer": the current picture in the middle of a 3 x 3 grid, eight
// variants of it around, each judged as the search judges; the strength and
// the seed are the user's, the same seed giving the same eight. A click on a
// variant tells its values.
class VariationsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Side = 96; // of a variant's thumbnail

    explicit VariationsPanel(QWidget* parent = nullptr);
    ~VariationsPanel() override;

    // Draws the variants of a state, in a look; the middle shows `picture`.
    void vary(const EngineState& base, const PosterRequest& look, const QImage& picture);
    // The current picture in the middle, as it refines.
    void setMiddle(const QImage& picture);
    // Whether variants are being drawn.
    bool drawing() const { return drawing_; }
    // The variants shown, in the order drawn (for the tests and the tips).
    const std::vector<discover::Variant>& variants() const { return shown_; }
    void setSeed(int seed);

signals:
    // The user asked for other variants (strength, seed, "Nya").
    void wanted();
    // A variant clicked: its value words, and what it changed.
    void variantChosen(const QStringList& words, const QString& what);
    // The variants asked for are shown.
    void shown();

private:
    struct Job {
        EngineState base;
        PosterRequest look;
        discover::Strength strength;
        std::uint64_t seed;
        std::uint64_t id;
    };
    void work(const Job& job);
    void show(std::uint64_t id, const std::vector<discover::Variant>& variants,
              const std::vector<QImage>& pictures);

    QComboBox* strength_;
    QSpinBox* seed_;
    QLabel* status_;
    std::array<QToolButton*, 9> cells_{};
    std::vector<discover::Variant> shown_;
    bool drawing_ = false;
    std::uint64_t lastId_ = 0;

    std::atomic<bool> cancel_{false};
    std::unique_ptr<NewestJobThread<Job>> worker_;
};

} // namespace kvirla
