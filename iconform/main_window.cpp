#include "main_window.h"

#include "colour_grid.h"
#include "drawing_surface.h"
#include "fonts.h"
#include "icon_patterns.h"
#include "spin_button.h"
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

#include <QSignalBlocker>

#include <algorithm>

namespace kvirla {

namespace {

template <typename W> W* place(W* widget, const char* name, MainForm::Part part) {
    widget->setObjectName(QLatin1String(name));
    const MainForm::Rect r = MainForm::placeOf(part);
    widget->setGeometry(r.left, r.top, r.width, r.height);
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

QScrollBar* scrollBar(QWidget* parent, Qt::Orientation orientation, const MainForm& form,
                      MainForm::Bar which) {
    auto* bar = new ValueBar(orientation, parent);
    const MainForm::Range range = MainForm::rangeOf(which);
    bar->setRange(range.minimum, range.maximum);
    bar->setSingleStep(range.smallStep);
    bar->setPageStep(range.largeStep);
    bar->setValue(form.position(which));
    return bar;
}

} // namespace

TFormen::TFormen(EngineState& state, QWidget* parent)
    : QMainWindow(parent), own_(std::make_unique<MainForm>(state)), form_(*own_) {
    build();
    handle([this] { FormCreate(); });
}

TFormen::TFormen(MainForm& form, QWidget* parent) : QMainWindow(parent), form_(form) {
    build();
}

void TFormen::build() {
    reporter_ = [this](const QString& message) {
        QMessageBox::critical(this, QStringLiteral("Kvirla"), message);
    };
    setObjectName(QStringLiteral("Formen"));
    setWindowTitle(QStringLiteral("Tolvmark Kvirla"));
    setFont(sansFont(11));

    surface_ = new DrawingSurface(form_, this);
    surface_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(surface_);
    createControls();
    createMenus();
    setTabOrder();
    // The window keeps its size: the drawing surface is fixed and the frame
    // follows it, which stands for setting the size back on every resize.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    form_.setView(this);
}

TFormen::~TFormen() {
    form_.setView(nullptr);
}

QImage TFormen::picture() const {
    return surface_->picture().copy();
}

void TFormen::createControls() {
    // In creation order, which is also the stacking order: each control lies
    // above those before it.
    using Part = MainForm::Part;
    RadioGroup1 = place(new QGroupBox(QStringLiteral("Symmetri"), surface_), "RadioGroup1",
                        Part::RadioGroup1);
    fillBackground(RadioGroup1, Olive);

    ColorGrid1 = place(new ColourGrid(surface_), "ColorGrid1", Part::ColorGrid1);
    ColorGrid1->setForegroundIndex(form_.foregroundIndex());
    ColorGrid1->setBackgroundIndex(form_.backgroundIndex());

    Button1 = place(new QPushButton(QStringLiteral("Skapa &Fraktal"), surface_), "Button1",
                    Part::Button1);
    Button1->setFont(sansFont(13, true));
    blackText(Button1);

    Button2 = place(new QPushButton(QStringLiteral("&RADERA"), surface_), "Button2", Part::Button2);
    Button2->setFont(sansFont(13, true));
    blackText(Button2);
    Button2->setCursor(Qt::DragMoveCursor);

    Panel1 = place(new QLabel(QStringLiteral("   Position"), surface_), "Panel1", Part::Panel1);
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel1->setFont(sansFont(12, true));
    Panel1->setAutoFillBackground(true);
    blackText(Panel1);

    Label1 = new QLabel(QStringLiteral("x-y"), Panel1); // on the panel, not the surface
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 32, 21, 16);
    Label1->setFont(sansFont(12, true));
    blackText(Label1);

    ScrollBar2 = place(scrollBar(surface_, Qt::Horizontal, form_, MainForm::Bar::Across),
                       "ScrollBar2", Part::ScrollBar2);
    ScrollBar3 = place(scrollBar(surface_, Qt::Vertical, form_, MainForm::Bar::Down), "ScrollBar3",
                       Part::ScrollBar3);

    static const char* const variantNames[4] = {"RadioButton1", "RadioButton2", "RadioButton3",
                                                "RadioButton4"};
    static const char* const variantCaptions[4] = {"A-variant", "B-variant", "C-variant",
                                                   "D-variant"};
    for (int i = 0; i < 4; ++i) {
        RadioButton[i] = place(new QRadioButton(QLatin1String(variantCaptions[i]), surface_),
                               variantNames[i], Part(int(Part::RadioButton1) + i));
        RadioButton[i]->setChecked(form_.checkedVariant() == i + 1);
        fillBackground(RadioButton[i], Olive);
        blackText(RadioButton[i]);
    }

    GroupBox1 =
        place(new QGroupBox(QStringLiteral("Skala"), surface_), "GroupBox1", Part::GroupBox1);
    fillBackground(GroupBox1, Green);
    GroupBox1->setFont(sansFont(13, true));
    blackText(GroupBox1);

    SpinButton1 = place(new SpinButton(surface_), "SpinButton1", Part::SpinButton1);

    ScrollBar1 = place(scrollBar(surface_, Qt::Horizontal, form_, MainForm::Bar::Scale),
                       "ScrollBar1", Part::ScrollBar1);

    for (const Part part :
         {Part::RadioGroup1, Part::GroupBox1, Part::SpinButton1, Part::ScrollBar1}) {
        partShown(part, form_.shown(part));
    }

    // The handlers are attached only now, so the creation positions above run
    // none of them; from here on the user's every change of position does,
    // through the form. The form's own changes come back with the signals
    // held, so no handler runs twice.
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
    // The user's colours; the form's own come back as the same index and
    // change nothing.
    connect(ColorGrid1, &ColourGrid::foregroundChanged, this,
            [this](int index) { form_.chooseForeground(index); });
    connect(ColorGrid1, &ColourGrid::backgroundChanged, this,
            [this](int index) { form_.chooseBackground(index); });
    for (int i = 0; i < 4; ++i) {
        // A variant's handler runs when its button becomes checked, and never
        // for one already checked.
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
    // The form runs a handler that another sets off (a scroll bar moved by a
    // pattern command) inside it, as one routine: its error ends both.
    try {
        handler();
    } catch (const FloatingPointError& e) {
        reporter_(QString::fromUtf8(e.what()));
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

// MainForm::View

QScrollBar* TFormen::barOf(MainForm::Bar bar) const {
    switch (bar) {
    case MainForm::Bar::Scale:
        return ScrollBar1;
    case MainForm::Bar::Across:
        return ScrollBar2;
    case MainForm::Bar::Down:
        break;
    }
    return ScrollBar3;
}

QWidget* TFormen::widgetOf(MainForm::Part part) const {
    switch (part) {
    case MainForm::Part::RadioGroup1:
        return RadioGroup1;
    case MainForm::Part::GroupBox1:
        return GroupBox1;
    case MainForm::Part::SpinButton1:
        return SpinButton1;
    case MainForm::Part::ScrollBar1:
        return ScrollBar1;
    default:
        return nullptr; // always shown
    }
}

void TFormen::barMoved(MainForm::Bar bar, int position) {
    QScrollBar* widget = barOf(bar);
    const QSignalBlocker held(widget);
    widget->setValue(position);
}

void TFormen::partShown(MainForm::Part part, bool shown) {
    if (QWidget* widget = widgetOf(part)) {
        widget->setVisible(shown);
    }
    if (part == MainForm::Part::RadioGroup1) {
        // Under the scale group while their own group is hidden: no Tab stop
        // there, or the focus would rest on a button no one can see.
        for (QRadioButton* button : RadioButton) {
            button->setFocusPolicy(shown ? Qt::StrongFocus : Qt::NoFocus);
        }
    }
}

void TFormen::foregroundChosen(int paletteIndex) {
    ColorGrid1->setForegroundIndex(paletteIndex);
}

void TFormen::backgroundChosen(int paletteIndex) {
    ColorGrid1->setBackgroundIndex(paletteIndex);
}

void TFormen::variantChecked(int button) {
    QRadioButton* widget = RadioButton[button - 1];
    const QSignalBlocker held(widget);
    widget->setChecked(true);
}

void TFormen::plotCursors(bool busy) {
    const Qt::CursorShape shape = busy ? Qt::WaitCursor : Qt::ArrowCursor;
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(Button1),
                            static_cast<QWidget*>(Button2)}) {
        widget->setCursor(shape);
    }
}

void TFormen::pictureChanged() {
    surface_->repaint();
}

// Handlers

void TFormen::FormCreate() {
    move(0, 0);
    form_.create();
}

void TFormen::Exit1Click() {
    QCoreApplication::quit();
}

// The form runs each handler's semantics: the widgets' events hand it the
// user's action.

void TFormen::Button1Click() {
    form_.plot();
}

void TFormen::Button2Click() {
    form_.erase();
}

void TFormen::SpinButton1UpClick() {
    form_.zoomUp();
}

void TFormen::SpinButton1DownClick() {
    form_.zoomDown();
}

void TFormen::ScrollBar1Change(int position) {
    form_.moveBar(MainForm::Bar::Scale, position);
}

void TFormen::ScrollBar2Change(int position) {
    form_.moveBar(MainForm::Bar::Across, position);
}

void TFormen::ScrollBar3Change(int position) {
    form_.moveBar(MainForm::Bar::Down, position);
}

void TFormen::RadioButtonClick(int button) {
    form_.checkVariant(button);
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
    form_.iconPattern(pattern);
}

void TFormen::SymmetricPatternClick(const SymmetricPattern& pattern) {
    form_.symmetricPattern(pattern);
}

} // namespace kvirla
