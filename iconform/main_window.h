#pragma once

#include "engine_state.h"
#include "main_form.h"
#include "plot_run.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace kvirla {

class ColourGrid;
class DrawingSurface;
class SpinButton;
struct IconPattern;
struct SymmetricPattern;

// The main window: the drawing surface with its column of controls on the
// right, the menus, and the handlers that turn the user's actions into
// changes of the engine state. It is a view of a MainForm, which holds what
// the handlers change and runs their semantics; the widgets show it and hand
// it the user's actions. Controls and menu items carry their names as object
// names (ColorGrid1, Button1, CitrusSlice1, ...).
class TFormen : public QMainWindow, private MainForm::View {
    Q_OBJECT
public:
    // Outer size of the window the controls were laid out for.
    static constexpr int OuterWidth = 770;
    static constexpr int OuterHeight = 560;

    using ErrorReporter = std::function<void(const QString& message)>;

    // Builds the window with a form of its own and runs its creation handler
    // on `state`, which must outlive the window.
    explicit TFormen(EngineState& state, QWidget* parent = nullptr);
    // Shows `form` as it stands (a replayed recipe's, for a screenshot); the
    // form must outlive the window.
    explicit TFormen(MainForm& form, QWidget* parent = nullptr);
    ~TFormen() override;

    MainForm& form() { return form_; }
    EngineState& engineState() { return form_.engineState(); }
    // A copy of the drawing surface's pixels.
    QImage picture() const;
    std::uint32_t foregroundRgb() const { return form_.foregroundRgb(); }

    // Shows the window for the first time, centred on its screen.
    void showCentred();

    // Where an arithmetic error of a handler is shown; a message box unless
    // replaced (tests and the command-line renderer replace it).
    void setErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

    // The windows the "Hjälp" menu shows.
    struct InformationWindows {
        QWidget* howTo = nullptr;    // "Hur gör jag?"
        QWidget* fractals = nullptr; // "Om Fraktaler"
        QWidget* computer = nullptr; // "Om Datorn"
        QWidget* about = nullptr;    // "Om Programmet"
    };
    void setInformationWindows(const InformationWindows& windows) { information_ = windows; }

    // An icon command for a parameter set outside the menus (the gallery of
    // kvirla-render), run as a menu command is, errors reported alike.
    void loadIconPattern(const IconPattern& pattern);

    // Watches the passes of every following plot run; null for none.
    void setPlotObserver(PlotObserver* observer) { form_.setPlotObserver(observer); }

    // Handlers.
    void FormCreate();
    void Exit1Click();
    void Button1Click();
    void Button2Click();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void ScrollBar1Change(int position);
    void ScrollBar2Change(int position);
    void ScrollBar3Change(int position);
    void RadioButtonClick(int button);
    void IconPatternClick(const IconPattern& pattern);
    void Contents2Click();
    void SearchforHelpOn2Click();
    void HowtoUseHelp2Click();
    void About2Click();
    void SymmetricPatternClick(const SymmetricPattern& pattern);

signals:
    // "Utforska…": the explorer opens on the next run.
    void exploreRequested();
    // "Spara bild…": whoever keeps the session saves the picture.
    void savePictureRequested();
    // "Spara affisch…".
    void savePosterRequested();

protected:
    bool event(QEvent* event) override;

private:
    void build();
    void createControls();
    void createMenus();
    void setTabOrder();
    template <typename Handler> void handle(Handler&& handler);
    QWidget* widgetOf(MainForm::Part part) const;
    QScrollBar* barOf(MainForm::Bar bar) const;

    // MainForm::View
    void barMoved(MainForm::Bar bar, int position) override;
    void partShown(MainForm::Part part, bool shown) override;
    void foregroundChosen(int paletteIndex) override;
    void backgroundChosen(int paletteIndex) override;
    void variantChecked(int button) override;
    void plotCursors(bool busy) override;
    void pictureChanged() override;

    std::unique_ptr<MainForm> own_; // when the window made its form itself
    MainForm& form_;
    ErrorReporter reporter_;
    InformationWindows information_;
    std::optional<QPoint> centredAt_; // where the frame goes once it is known

    DrawingSurface* surface_ = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    ColourGrid* ColorGrid1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QScrollBar* ScrollBar2 = nullptr;
    QScrollBar* ScrollBar3 = nullptr;
    QRadioButton* RadioButton[4] = {};
    QGroupBox* GroupBox1 = nullptr;
    SpinButton* SpinButton1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
};

} // namespace kvirla
