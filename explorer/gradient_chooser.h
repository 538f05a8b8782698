#pragma once

#include "gradient.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QWidget>

#include <memory>
#include <vector>

class QLineEdit;
class QTreeView;

namespace kvirla {

// The list's search, which never hides the picture's own gradient: that is
// what the picture shows, whatever the search has come to.
class GradientListFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    static constexpr int AlwaysShownRole = Qt::UserRole + 4;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
};

// Every gradient on the machine as a strip of its colours, grouped by where
// it comes from (ours, flam3's, GIMP's, the user's files), with a search
// over their names: the look panel's choice of a gradient, or of none (one
// colour). A gradient a picture brought that is on no list here is shown in
// a group of its own while it is the look's.
class GradientChooser : public QWidget {
    Q_OBJECT
public:
    explicit GradientChooser(QWidget* parent = nullptr);

    // Shows the gradient as chosen (null: none), sending nothing.
    void showGradient(const std::shared_ptr<const gradients::Gradient>& gradient);
    std::shared_ptr<const gradients::Gradient> chosen() const { return chosen_; }
    // Chooses the gradient --palette calls `word`, as a click on it would;
    // false where there is none.
    bool choose(const QString& word);
    // Lists the user's gradient `word` (user:NAME) anew from its file, as
    // after it was saved; false where it cannot be read.
    bool addUserGradient(const QString& word);
    // The search field, for a label's access key.
    QLineEdit* searchField() const { return search_; }

signals:
    void chosenChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStandardItem* entry(const QString& text, const QString& word,
                         std::shared_ptr<const gradients::Gradient> gradient);
    void select(QStandardItem* item);
    void picked(const QModelIndex& index);

    QLineEdit* search_;
    QTreeView* tree_;
    QStandardItemModel model_;
    GradientListFilter proxy_;
    std::vector<std::shared_ptr<const gradients::Gradient>> gradients_; // by an item's index
    QStandardItem* none_ = nullptr;
    QStandardItem* other_ = nullptr; // the group of a picture's own gradient
    QStandardItem* user_ = nullptr;  // the group of the user's files, once there are any
    std::shared_ptr<const gradients::Gradient> chosen_;
    QStandardItem* chosenItem_ = nullptr; // where chosen_ is listed
    bool showing_ = false;
    bool filtering_ = false; // a search moves the current row, not the choice
};

} // namespace kvirla
