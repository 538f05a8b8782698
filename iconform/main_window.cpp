#include "main_window.h"

#include "colour_grid.h"
#include "drawing_surface.h"
#include "fonts.h"
#include "icon_patterns.h"
#include "plot_run.h"
#include "spin_button.h"
#include "start_values.h"
#include "symmetric_patterns.h"
#include "value_bar.h"
#include "vga_palette.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <exception>
#include <utility>

namespace kvirla {

namespace {

template <typename W> W* place(W* widget, const char* name, int left, int top, int w, int h) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, w, h);
    return widget;
}

void fillBackground(QWidget* widget, int paletteIndex) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(VgaPalette[paletteIndex]));
    palette.setColor(QPalette::Button, QColor::fromRgb(VgaPalette[paletteIndex]));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void blackText(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    widget->setPalette(palette);
}

QScrollBar* scrollBar(QWidget* parent, Qt::Orientation orientation, int minimum, int maximum,
                      int smallStep, int largeStep, int position) {
    auto* bar = new ValueBar(orientation, parent);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(smallStep);
    bar->setPageStep(largeStep);
    bar->setValue(position);
    return bar;
}

} // namespace

TFormen::TFormen(EngineState& state, QWidget* parent)
    : QMainWindow(parent), state_(state), reporter_([this](const QString& message) {
          QMessageBox::critical(this, QStringLiteral("Kvirla"), message);
      }) {
    setObjectName(QStringLiteral("Formen"));
    setWindowTitle(QStringLiteral("Tolvmark Kvirla"));
    setFont(sansFont(11));

    surface_ = new DrawingSurface(this);
    surface_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(surface_);
    createControls();
    createMenus();
    setTabOrder();
    // The window keeps its size: the drawing surface is fixed and the frame
    // follows it, which stands for setting the size back on every resize.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    handle([this] { FormCreate(); });
}

TFormen::~TFormen() = default;

const QImage& TFormen::picture() const {
    return surface_->picture();
}

void TFormen::createControls() {
    // In creation order, which is also the stacking order: each control lies
    // above those before it.
    RadioGroup1 = place(new QGroupBox(QStringLiteral("Symmetri"), surface_), "RadioGroup1", 632,
                        368, 105, 113);
    fillBackground(RadioGroup1, Olive);
    RadioGroup1->hide();

    ColorGrid1 = place(new ColourGrid(surface_), "ColorGrid1", 624, 8, 112, 104);

    Button1 = place(new QPushButton(QStringLiteral("Skapa &Fraktal"), surface_), "Button1", 624,
                    128, 113, 33);
    Button1->setFont(sansFont(13, true));
    blackText(Button1);

    Button2 =
        place(new QPushButton(QStringLiteral("&RADERA"), surface_), "Button2", 624, 176, 113, 33);
    Button2->setFont(sansFont(13, true));
    blackText(Button2);
    Button2->setCursor(Qt::DragMoveCursor);

    Panel1 =
        place(new QLabel(QStringLiteral("   Position"), surface_), "Panel1", 624, 232, 113, 121);
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel1->setFont(sansFont(12, true));
    Panel1->setAutoFillBackground(true);
    blackText(Panel1);

    Label1 = place(new QLabel(QStringLiteral("x-y"), Panel1), "Label1", 16, 32, 21, 16);
    Label1->setFont(sansFont(12, true));
    blackText(Label1);

    ScrollBar2 = place(scrollBar(surface_, Qt::Horizontal, -300, 300, 5, 20, 100), "ScrollBar2",
                       632, 240, 81, 17);
    ScrollBar3 = place(scrollBar(surface_, Qt::Vertical, -275, 225, 5, 20, 1), "ScrollBar3", 712,
                       264, 17, 81);

    static const char* const variantNames[4] = {"RadioButton1", "RadioButton2", "RadioButton3",
                                                "RadioButton4"};
    static const char* const variantCaptions[4] = {"A-variant", "B-variant", "C-variant",
                                                   "D-variant"};
    for (int i = 0; i < 4; ++i) {
        RadioButton[i] = place(new QRadioButton(QLatin1String(variantCaptions[i]), surface_),
                               variantNames[i], 648, 384 + 24 * i, 81, 17);
        // Under the scale group while their own group is hidden: no Tab stop
        // there, or the focus would rest on a button no one can see.
        RadioButton[i]->setFocusPolicy(Qt::NoFocus);
        fillBackground(RadioButton[i], Olive);
        blackText(RadioButton[i]);
    }

    GroupBox1 =
        place(new QGroupBox(QStringLiteral("Skala"), surface_), "GroupBox1", 632, 368, 105, 113);
    fillBackground(GroupBox1, Green);
    GroupBox1->setFont(sansFont(13, true));
    blackText(GroupBox1);

    SpinButton1 = place(new SpinButton(surface_), "SpinButton1", 656, 392, 57, 57);

    ScrollBar1 =
        place(scrollBar(surface_, Qt::Horizontal, 1, 700, 1, 1, 1), "ScrollBar1", 640, 456, 89, 17);

    // The handlers are attached only now, so the creation positions above run
    // none of them; from here on every change of position does.
    connect(Button1, &QPushButton::clicked, this, [this] { handle([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { handle([this] { Button2Click(); }); });
    connect(SpinButton1, &SpinButton::upClick, this,
            [this] { handle([this] { SpinButton1UpClick(); }); });
    connect(SpinButton1, &SpinButton::downClick, this,
            [this] { handle([this] { SpinButton1DownClick(); }); });
    connect(ScrollBar1, &QScrollBar::valueChanged, this,
            [this](int p) { handle([this, p] { ScrollBar1Change(p); }); });
    connect(ScrollBar2, &QScrollBar::valueChanged, this,
            [this](int p) { handle([this, p] { ScrollBar2Change(p); }); });
    connect(ScrollBar3, &QScrollBar::valueChanged, this,
            [this](int p) { handle([this, p] { ScrollBar3Change(p); }); });
    for (int i = 0; i < 4; ++i) {
        // A variant's handler runs when its button becomes checked, by the
        // user or by a pattern command, and never for one already checked.
        connect(RadioButton[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked) {
                handle([this, i] { RadioButtonClick(i + 1); });
            }
        });
    }
}

void TFormen::createMenus() {
    auto addMenu = [this](const char* name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    auto addItem = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };

    QMenu* file = addMenu("File1", QStringLiteral("&Arkiv"));
    QAction* explore = addItem(file, "Explore1", QStringLiteral("&Utforska…"));
    explore->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    connect(explore, &QAction::triggered, this, &TFormen::exploreRequested);
    QAction* savePicture = addItem(file, "SavePicture1", QStringLiteral("&Spara bild…"));
    savePicture->setShortcut(QKeySequence::Save);
    connect(savePicture, &QAction::triggered, this, &TFormen::savePictureRequested);
    connect(addItem(file, "SavePoster1", QStringLiteral("Spara a&ffisch…")), &QAction::triggered,
            this, &TFormen::savePosterRequested);
    file->addSeparator();
    connect(addItem(file, "Exit1", QStringLiteral("&Avsluta")), &QAction::triggered, this,
            [this] { handle([this] { Exit1Click(); }); });

    QMenu* icons = addMenu("Icons1", QStringLiteral("&Ikoner"));
    for (const IconPattern& pattern : IconPatterns) {
        connect(addItem(icons, pattern.item, QString::fromUtf8(pattern.caption)),
                &QAction::triggered, this,
                [this, &pattern] { handle([this, &pattern] { IconPatternClick(pattern); }); });
    }

    QMenu* symmetric = addMenu("Syms1", QStringLiteral("&Symmetriska"));
    for (const SymmetricPattern& pattern : SymmetricPatterns) {
        connect(addItem(symmetric, pattern.item, QString::fromUtf8(pattern.caption)),
                &QAction::triggered, this,
                [this, &pattern] { handle([this, &pattern] { SymmetricPatternClick(pattern); }); });
    }

    QMenu* help = addMenu("Help2", QStringLiteral("&Hjälp"));
    connect(addItem(help, "Contents2", QStringLiteral("&Hur gör jag?")), &QAction::triggered, this,
            [this] { Contents2Click(); });
    connect(addItem(help, "SearchforHelpOn2", QStringLiteral("Om&Fraktaler")), &QAction::triggered,
            this, [this] { SearchforHelpOn2Click(); });
    connect(addItem(help, "HowtoUseHelp2", QStringLiteral("Om&Datorn")), &QAction::triggered, this,
            [this] { HowtoUseHelp2Click(); });
    connect(addItem(help, "About2", QStringLiteral("Om&Programmet")), &QAction::triggered, this,
            [this] { About2Click(); });
}

void TFormen::setTabOrder() {
    // The group boxes and the panel take no focus themselves.
    const QList<QWidget*> order = {ScrollBar1,     ColorGrid1,     ScrollBar2,    SpinButton1,
                                   Button1,        Button2,        ScrollBar3,    RadioButton[0],
                                   RadioButton[1], RadioButton[2], RadioButton[3]};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    // The first control of the tab order has the focus when the window first
    // becomes active.
    ScrollBar1->setFocus();
}

template <typename Handler> void TFormen::handle(Handler&& handler) {
    // No error may travel through Qt's own code, so every handler catches.
    // One that runs nested inside another (a scroll bar moved by a pattern
    // command) hands its error to the outer one, which raises it again as soon
    // as Qt returns control to it: the error ends the outer handler too, as it
    // would if the two were one routine.
    std::exception_ptr error;
    ++handlerDepth_;
    try {
        handler();
    } catch (const FloatingPointError&) {
        error = std::current_exception();
    }
    --handlerDepth_;
    if (!error) {
        return;
    }
    if (handlerDepth_ > 0) {
        pendingError_ = error;
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const FloatingPointError& e) {
        reporter_(QString::fromUtf8(e.what()));
    }
}

void TFormen::raisePendingError() {
    if (pendingError_) {
        std::rethrow_exception(std::exchange(pendingError_, nullptr));
    }
}

void TFormen::showCentred() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, OuterWidth, OuterHeight);
    const int left = std::max(0, (area.width() - OuterWidth) / 2);
    const int top = std::max(0, (area.height() - OuterHeight) / 2);
    centredAt_ = QPoint(area.left() + left, area.top() + top);
    move(*centredAt_);
    show();
}

bool TFormen::event(QEvent* event) {
    // A window manager adds its frame only after the window is shown, and
    // leaves the client area where it was asked to be: the frame then stands
    // higher and further left than centred. Once the frame is known, the
    // whole window is put where the start-up centred it. Without a frame
    // nothing moves.
    const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Show ||
                        event->type() == QEvent::WindowActivate;
    if (placed && centredAt_ && frameGeometry() != geometry() &&
        frameGeometry().topLeft() != *centredAt_) {
        const QPoint target = *centredAt_;
        centredAt_.reset(); // once: the user may move the window afterwards
        move(target);
    }
    return QMainWindow::event(event);
}

// ControlSurface

void TFormen::setScrollBar1Position(int position) {
    ScrollBar1->setValue(position);
    raisePendingError();
}

void TFormen::setScrollBar2Position(int position) {
    ScrollBar2->setValue(position);
    raisePendingError();
}

void TFormen::setScrollBar3Position(int position) {
    ScrollBar3->setValue(position);
    raisePendingError();
}

void TFormen::setControlVisible(Control control, bool visible) {
    QWidget* widget = nullptr;
    switch (control) {
    case Control::RadioGroup1:
        widget = RadioGroup1;
        break;
    case Control::GroupBox1:
        widget = GroupBox1;
        break;
    case Control::SpinButton1:
        widget = SpinButton1;
        break;
    case Control::ScrollBar1:
        widget = ScrollBar1;
        break;
    }
    widget->setVisible(visible);
    if (control == Control::RadioGroup1) {
        for (QRadioButton* button : RadioButton) {
            button->setFocusPolicy(visible ? Qt::StrongFocus : Qt::NoFocus);
        }
    }
}

void TFormen::setForegroundIndex(int paletteIndex) {
    ColorGrid1->setForegroundIndex(paletteIndex);
}

std::uint32_t TFormen::foregroundRgb() const {
    return VgaPalette[ColorGrid1->foregroundIndex()];
}

void TFormen::checkVariantButton(int button) {
    if (button >= 1 && button <= 4) {
        RadioButton[button - 1]->setChecked(true);
        raisePendingError();
    }
}

void TFormen::setPlotCursors(bool busy) {
    const Qt::CursorShape shape = busy ? Qt::WaitCursor : Qt::ArrowCursor;
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(Button1),
                            static_cast<QWidget*>(Button2)}) {
        widget->setCursor(shape);
    }
}

PixelTarget TFormen::beginPicture() {
    return surface_->beginPicture();
}
void TFormen::endPicture() {
    surface_->endPicture();
}

// Handlers

void TFormen::FormCreate() {
    move(0, 0);
    LoadStartValues(state_, *this);
}

void TFormen::Exit1Click() {
    QCoreApplication::quit();
}

void TFormen::Button1Click() {
    PlotRun(state_, *this, observer_);
}

void TFormen::Button2Click() {
    surface_->erase();
}

void TFormen::SpinButton1UpClick() {
    state_.Zoom = state_.Zoom + ZoomStep;
}

void TFormen::SpinButton1DownClick() {
    state_.Zoom = state_.Zoom - ZoomStep;
}

void TFormen::ScrollBar1Change(int position) {
    state_.Zoom = position * ScaleBarUnit;
}

void TFormen::ScrollBar2Change(int position) {
    state_.ShiftX = position;
}

void TFormen::ScrollBar3Change(int position) {
    state_.ShiftY = position;
}

void TFormen::RadioButtonClick(int button) {
    // A-, B-, C-, D-variant: which of the two rotations the symmetric step skips.
    state_.SkipRotateX = (button == 2 || button == 4) ? 1 : 0;
    state_.SkipRotateY = (button == 3 || button == 4) ? 1 : 0;
}

namespace {
// Shown without blocking the main window, or brought to the front if it is
// shown already.
void showInFront(QWidget* window) {
    if (window) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}
} // namespace

void TFormen::Contents2Click() {
    showInFront(information_.howTo);
}
void TFormen::SearchforHelpOn2Click() {
    showInFront(information_.fractals);
}
void TFormen::HowtoUseHelp2Click() {
    showInFront(information_.computer);
}
void TFormen::About2Click() {
    showInFront(information_.about);
}

void TFormen::loadIconPattern(const IconPattern& pattern) {
    handle([this, &pattern] { IconPatternClick(pattern); });
}

void TFormen::IconPatternClick(const IconPattern& pattern) {
    LoadIconPattern(state_, *this, pattern);
}

void TFormen::SymmetricPatternClick(const SymmetricPattern& pattern) {
    LoadSymmetricPattern(state_, *this, pattern);
}

} // namespace kvirla
