#pragma once

#include "candidate.h"
#include "search.h"

#include <QGroupBox>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <thread>

class QLabel;
class QPushButton;
class QSpinBox;

namespace kvirla {

// "Sök": the search for new attractors in the explorer, the same finds in
// the same order as kvirla-render --discover with the same kind and seed,
// a dozen at a time. The finds are told as they are taken; "Fler" goes on
// after the last one with the same seed.
class SearchBox : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int Batch = 12;

    explicit SearchBox(QWidget* parent = nullptr);
    ~SearchBox() override;

    // The kind searched: the explorer's mode.
    void setKind(discover::Kind kind);
    bool searching() const { return running_ != nullptr; }
    void setSeed(int seed);

    // "Sök" afresh, or "Fler" after the finds so far.
    void search(bool more);
    void cancel();

signals:
    // A find, as its actions, a label and a longer text.
    void found(const QStringList& actions, const QString& label, const QString& tip);
    void started(bool afresh);
    void finished();

private:
    struct Running;
    void poll();

    discover::Kind kind_ = discover::Kind::Icon;
    QLabel* kindLabel_;
    QSpinBox* seed_;
    QPushButton* search_;
    QPushButton* more_;
    QPushButton* cancel_;
    QLabel* status_;
    QTimer timer_;
    std::unique_ptr<Running> running_;
    std::uint64_t nextCandidate_ = 0; // where "Fler" goes on
    int finds_ = 0;                   // of this seed so far
    std::uint64_t searchedSeed_ = 0;
    discover::Kind searchedKind_ = discover::Kind::Icon;
};

} // namespace kvirla
