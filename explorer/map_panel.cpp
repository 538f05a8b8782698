/*
 * Draws a map over two values of a state in passes of doubling fineness, and turns gestures on it
 * into new ranges or new values. MapView deals only in shares of its square, counted from the top
 * left; MapPanel converts them to values along the axes of request_ and back. New axes, a zoom or
 * a state that maps differently lead to start(), which posts a job with a fresh id. work()
 * computes the job and queues its pictures back to the panel, where the id decides whether they
 * are still shown. base_ and request_ must be set before start() or mark() reads them.
 */
#include "map_panel.h"

#include "cores.h"
#include "family.h"
#include "value_panel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kvirla {

// The map itself, square, scaled to the panel's width; it tells where it was
// clicked or wheeled, as a share of its width and height.
class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("ChaosMap"));
        setMinimumSize(160, 160);
        setCursor(Qt::CrossCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Strong focus lets both Tab and a click give the map the keyboard; without it
        // keyPressEvent would get no keys.
        setFocusPolicy(Qt::StrongFocus);
    }
    void setPicture(const QImage& picture) {
        picture_ = picture;
        update();
    }
    // Where the current values lie, as shares; none outside the map.
    void setMark(std::optional<QPointF> mark) {
        mark_ = mark;
        // The keys' cross starts from the current values, or from the middle when they lie off the
        // map, so each new mark discards where the arrows had moved it.
        keyed_ = mark.value_or(QPointF(0.5, 0.5));
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

signals:
    void clickedAt(QPointF at);
    void wheeledAt(QPointF at, double factor);

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect square = area();
        painter.fillRect(rect(), palette().window());
        painter.fillRect(square, Qt::black);
        // The picture has one pixel per cell and is stretched over the square, so a coarse pass
        // fills the same area as a fine one. Before the first picture the black square shows
        // alone.
        painter.drawImage(square, picture_);
        if (mark_) {
            const QPointF at(square.left() + mark_->x() * square.width(),
                             square.top() + mark_->y() * square.height());
            // A wide black ring under a narrow white one keeps the mark visible on dark and light
            // cells alike.
            painter.setPen(QPen(Qt::black, 3));
            painter.drawEllipse(at, 5, 5);
            painter.setPen(QPen(Qt::white, 1.5));
            painter.drawEllipse(at, 5, 5);
        }
        if (hasFocus()) {
            // Where Enter chooses, and that the keys reach the map.
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawRect(QRectF(square).adjusted(1, 1, -1, -1));
            const QPointF at(square.left() + keyed_.x() * square.width(),
                             square.top() + keyed_.y() * square.height());
            painter.drawLine(at - QPointF(8, 0), at + QPointF(8, 0));
            painter.drawLine(at - QPointF(0, 8), at + QPointF(0, 8));
        }
    }
    // The arrows move a cross over the map, Enter chooses where it is, and
    // + and - zoom about it: the map without a mouse.
    void keyPressEvent(QKeyEvent* event) override {
        constexpr double Step = 1.0 / 20;
        QPointF by;
        switch (event->key()) {
        case Qt::Key_Left:
            by = {-Step, 0};
            break;
        case Qt::Key_Right:
            by = {Step, 0};
            break;
        case Qt::Key_Up:
            by = {0, -Step};
            break;
        case Qt::Key_Down:
            by = {0, Step};
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit clickedAt(keyed_);
            return;
        case Qt::Key_Plus:
            emit wheeledAt(keyed_, 1.25);
            return;
        case Qt::Key_Minus:
            emit wheeledAt(keyed_, 1 / 1.25);
            return;
        default:
            // Other keys go on to the base class, which ignores them so that a parent can use
            // them. The arrows instead leave the switch and move the cross below.
            QWidget::keyPressEvent(event);
            return;
        }
        // The cross stays half a step inside the edges, between 0.025 and 0.975. Ten steps right
        // from 0.5 would give 1.0 and stop at 0.975, so Enter always picks a place on the map.
        keyed_ = {std::clamp(keyed_.x() + by.x(), Step / 2, 1 - Step / 2),
                  std::clamp(keyed_.y() + by.y(), Step / 2, 1 - Step / 2)};
        update();
    }
    void focusInEvent(QFocusEvent* event) override {
        // The frame and the cross are painted only while the map has focus, so gaining or losing
        // it needs a repaint.
        update();
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        update();
        QWidget::focusOutEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && area().contains(event->position().toPoint())) {
            emit clickedAt(share(event->position()));
        }
    }
    void wheelEvent(QWheelEvent* event) override {
        // A usual wheel notch is 120 units. The factor is a power of the notches, so finer wheels
        // add up to the same zoom: two notches give 1.5625, and one back undoes one forward. A
        // purely sideways turn gives 0 and sends nothing.
        const double notches = event->angleDelta().y() / 120.0;
        if (notches != 0) {
            emit wheeledAt(share(event->position()), std::pow(1.25, notches));
        }
        // Accepted even when nothing was sent, so that the wheel over the map doesn't also scroll
        // a parent.
        event->accept();
    }

private:
    // The largest square that fits, centred sideways and held at the top: a widget of 300 x 200
    // gives a side of 200 starting at x = 50. Painting and hit testing both use it, so they agree
    // on where the map lies.
    QRect area() const {
        const int side = std::min(width(), height());
        return {(width() - side) / 2, 0, side, side};
    }
    QPointF share(QPointF p) const {
        const QRect a = area();
        return {(p.x() - a.left()) / std::max(1, a.width()),
                (p.y() - a.top()) / std::max(1, a.height())};
    }
    QImage picture_;
    std::optional<QPointF> mark_;
    QPointF keyed_{0.5, 0.5}; // the keys' cross, as shares
};

namespace {

// Whether two states map alike: all that the map's cells follow is equal,
// except the values on its axes, which each cell sets itself.
bool mapAlike(EngineState a, const EngineState& b, const chaosmap::Request& r) {
    // a is a copy, so giving it b's values on the two axes leaves the caller's state alone and
    // makes the comparisons below pass over them.
    a.*realField(r.across.name) = b.*realField(r.across.name);
    a.*realField(r.up.name) = b.*realField(r.up.name);
    for (const ParameterName name : realsOf(a)) {
        if ((a.*realField(name)).value() != (b.*realField(name)).value()) {
            return false;
        }
    }
    return families::familyOf(a) == families::familyOf(b) && a.Degree == b.Degree &&
           a.Reflect == b.Reflect && a.QuiltM == b.QuiltM && a.QuiltV.value() == b.QuiltV.value() &&
           a.SkipRotateX == b.SkipRotateX && a.SkipRotateY == b.SkipRotateY &&
           a.X.value() == b.X.value() && a.Y.value() == b.Y.value() && a.RandSeed == b.RandSeed &&
           std::equal(a.SinTable.begin(), a.SinTable.end(), b.SinTable.begin(),
                      [](Real6 p, Real6 q) { return p.value() == q.value(); }) &&
           std::equal(a.CosTable.begin(), a.CosTable.end(), b.CosTable.begin(),
                      [](Real6 p, Real6 q) { return p.value() == q.value(); });
}

// Writes a value with about one decimal more than the step between cells needs, so the word stays
// well within a cell. A step of 0.002 gives ceil(2.7) + 1 = 4 decimals; a step of 1 or more gives
// the least, 1.
QString shortDecimal(long double value, long double step) {
    const int decimals = std::clamp(int(std::ceil(-std::log10(double(step)))) + 1, 1, 15);
    return QString::number(double(value), 'f', decimals);
}

} // namespace

MapPanel::MapPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MapPanel"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    across_ = new QComboBox;
    across_->setObjectName(QStringLiteral("MapAcross"));
    up_ = new QComboBox;
    up_->setObjectName(QStringLiteral("MapUp"));
    form->addRow(QStringLiteral("Vå&grätt:"), across_);
    form->addRow(QStringLiteral("L&odrätt:"), up_);
    layout->addLayout(form);
    view_ = new MapView;
    layout->addWidget(view_);
    range_ = new QLabel;
    range_->setObjectName(QStringLiteral("MapRange"));
    range_->setWordWrap(true);
    layout->addWidget(range_);
    auto* key = new QLabel(QStringLiteral("Svart: banan flyr. Blått: den stannar i en punkt "
                                          "eller cykel. Rött till gult: kaos (ikoner och "
                                          "lapptäcken efter Ljapunovexponenten, symmetriska "
                                          "efter dimensionen)."));
    key->setWordWrap(true);
    layout->addWidget(key);
    layout->addStretch(1);

    connect(across_, &QComboBox::activated, this, &MapPanel::axesChosen);
    connect(up_, &QComboBox::activated, this, &MapPanel::axesChosen);
    connect(view_, &MapView::clickedAt, this, &MapPanel::clicked);
    connect(view_, &MapView::wheeledAt, this, &MapPanel::zoom);
    // Started last, when the widgets and connections are in place. It is handed the same cancel
    // flag that work() checks between passes.
    worker_ =
        std::make_unique<NewestJobThread<Job>>(progress_.cancel, [this](Job& job) { work(job); });
}

// Members are destroyed in reverse order of declaration, so worker_ goes first, while progress_
// and the other members its job uses still exist.
MapPanel::~MapPanel() = default;

void MapPanel::mapAround(const EngineState& state) {
    const bool sameMode = haveBase_ && families::familyOf(base_) == families::familyOf(state);
    // Compared before base_ is overwritten below, since it needs the state the present map was
    // drawn from. The axes come from request_, which is only meaningful once a base of the same
    // mode exists.
    const bool alike = sameMode && mapAlike(base_, state, request_);
    base_ = state;
    haveBase_ = true;
    if (!sameMode) {
        const std::vector<ParameterName>& names = realsOf(state);
        across_->clear();
        up_->clear();
        for (const ParameterName name : names) {
            // Named as the values' panel names them.
            const QString label = ValuePanel::labelOf(QString::fromLatin1(wordOf(name)));
            across_->addItem(label, int(name));
            up_->addItem(label, int(name));
        }
        across_->setCurrentIndex(0);
        up_->setCurrentIndex(1);
        // Setting an index from code doesn't emit activated, which answers only to the user, so
        // the range must be set up by hand here.
        axesChosen();
        return;
    }
    // The same axes and range, unless the values moved off the map; the
    // same map where only the values on its axes moved.
    if (!chaosmap::cellOf(base_, request_)) {
        // Keeps the chosen axes but centres the range on the new values again, which also undoes a
        // zoom.
        axesChosen();
        return;
    }
    // Only the mark moves; the cells stay valid, and a drawing under way goes on undisturbed.
    if (alike) {
        mark();
        return;
    }
    start();
}

void MapPanel::axesChosen() {
    // The axes must differ, or one value would have to be set twice in each cell. The vertical one
    // gives way to the next in the list, wrapping from the last to the first.
    if (across_->currentIndex() == up_->currentIndex()) {
        up_->setCurrentIndex((across_->currentIndex() + 1) % up_->count());
    }
    // Centres the range on the current value: a value of 2 with a reach of 0.5 gives 1.5 to 2.5,
    // so the mark begins in the middle.
    auto axis = [this](QComboBox* box) {
        const auto name = ParameterName(box->currentData().toInt());
        const long double value = (base_.*realField(name)).value();
        chaosmap::Axis a;
        a.name = name;
        a.from = value - reachOf(name, base_).map;
        a.to = value + reachOf(name, base_).map;
        return a;
    };
    request_.across = axis(across_);
    request_.up = axis(up_);
    start();
}

void MapPanel::start() {
    const QLocale locale;
    range_->setText(QStringLiteral("%1 från %2 till %3, %4 från %5 till %6")
                        .arg(across_->currentText())
                        .arg(locale.toString(double(request_.across.from), 'g', 6))
                        .arg(locale.toString(double(request_.across.to), 'g', 6))
                        .arg(up_->currentText())
                        .arg(locale.toString(double(request_.up.from), 'g', 6))
                        .arg(locale.toString(double(request_.up.to), 'g', 6)));
    mark();
    drawing_ = true;
    cellsDrawn_ = 0;
    // The new id makes pictures of earlier jobs, even those already queued, fail the test in
    // work().
    worker_->post(Job{base_, request_, ++lastId_});
}

void MapPanel::mark() {
    if (chaosmap::cellOf(base_, request_)) {
        const long double x = (base_.*realField(request_.across.name)).value();
        const long double y = (base_.*realField(request_.up.name)).value();
        // Shares count from the top while values grow upwards, hence the flip: on axes from 1 to
        // 3, the values (1.5, 1.5) lie at (0.25, 0.75).
        view_->setMark(QPointF(
            double((x - request_.across.from) / (request_.across.to - request_.across.from)),
            double(1 - (y - request_.up.from) / (request_.up.to - request_.up.from))));
    } else {
        view_->setMark(std::nullopt);
    }
}

void MapPanel::work(const Job& job) {
    const int threads = poster::usableCores();
    // Five passes, 16, 32, 64, 128 and 256 cells a side, each computed anew, so a rough map shows
    // early. A cancel stops the passes between two sizes.
    for (int cells = 16; cells <= FinestCells && !progress_.cancel.load(); cells *= 2) {
        chaosmap::Request r = job.request;
        r.columns = cells;
        r.rows = cells;
        const std::vector<chaosmap::Cell> drawn = chaosmap::draw(job.base, r, threads, progress_);
        if (drawn.empty()) {
            break;
        }
        // The mark is the panel's own, drawn over the map at any size.
        const std::vector<std::uint32_t> pixels = chaosmap::picture(drawn, r, job.base, false);
        // This QImage only borrows the pixels, which die with this turn of the loop; copy() gives
        // the queued call a picture of its own.
        const QImage picture = QImage(reinterpret_cast<const uchar*>(pixels.data()), cells, cells,
                                      cells * 4, QImage::Format_RGB32)
                                   .copy();
        QPointer<MapPanel> self(this);
        const std::uint64_t id = job.id;
        const bool last = cells == FinestCells;
        // Queued to the panel's thread, where widgets may be touched and where lastId_ is changed.
        // drawing_ turns false only with the finest picture of the newest job.
        QMetaObject::invokeMethod(
            this,
            [self, id, picture, cells, last] {
                if (self && id == self->lastId_) {
                    self->view_->setPicture(picture);
                    self->cellsDrawn_ = cells;
                    self->drawing_ = !last;
                }
            },
            Qt::QueuedConnection);
    }
}

void MapPanel::zoom(QPointF at, double factor) {
    auto zoomAxis = [factor](chaosmap::Axis& a, double share) {
        const long double point = a.from + (a.to - a.from) * share;
        // Both ends move towards the point by the same factor, so it keeps its share: 0 to 1
        // zoomed by 1.25 about 0.8 becomes 0.16 to 0.96, where 0.8 still lies at 0.8.
        a.from = point - (point - a.from) / factor;
        a.to = point + (a.to - point) / factor;
    };
    zoomAxis(request_.across, at.x());
    zoomAxis(request_.up, 1 - at.y());
    start();
}

void MapPanel::clicked(QPointF at) {
    const chaosmap::Axis& a = request_.across;
    const chaosmap::Axis& b = request_.up;
    const long double x = a.from + (a.to - a.from) * at.x();
    const long double y = b.from + (b.to - b.from) * (1 - at.y());
    // The reverse of mark(), sent as words. Nothing is set here: the mark moves once mapAround()
    // is given a state with the new values.
    emit valuesChosen(
        {QStringLiteral("%1=%2").arg(QLatin1String(wordOf(a.name)),
                                     shortDecimal(x, (a.to - a.from) / FinestCells)),
         QStringLiteral("%1=%2").arg(QLatin1String(wordOf(b.name)),
                                     shortDecimal(y, (b.to - b.from) / FinestCells))});
}

} // namespace kvirla

#include "map_panel.moc"
