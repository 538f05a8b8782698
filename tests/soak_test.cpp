// Thousands of random user actions through the real program, offscreen, from
// a fixed seed so that a failure can be replayed: KVIRLA_SOAK_SEED and
// KVIRLA_SOAK_ACTIONS choose another seed or length.

#include "colour_grid.h"
#include "program_windows.h"
#include "spin_button.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

using namespace kvirla;

namespace {

// Reads a decimal number from the environment. An unset variable, or text that does not parse,
// leaves ok false and gives the fallback. Zero does parse, so KVIRLA_SOAK_ACTIONS=0 runs no
// actions at all.
unsigned long setting(const char* name, unsigned long fallback) {
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const unsigned long n = value.toULong(&ok);
    return ok ? n : fallback;
}

// Drives the real windows with draws from one generator and checks the engine state behind them.
// Each action depends on the seed and on all draws before it, so adding, removing or reordering a
// pick() changes the rest of the run for a given seed.
class Soak {
public:
    explicit Soak(unsigned long seed) : random_(seed) {
        // Reported errors are gathered here, so that check() can judge their text after the
        // action.
        windows_.Formen.setErrorReporter([this](const QString& m) { errors_ << m; });
        windows_.Formen.showCentred();
        // Items that open a submenu are passed over, and so are unnamed ones, since the name is
        // what the log of a failure shows. Exit1 is kept out of the draw.
        for (QAction* menu : windows_.Formen.findChildren<QAction*>()) {
            if (!menu->menu() && !menu->objectName().isEmpty() &&
                menu->objectName() != QLatin1String("Exit1")) {
                items_ << menu;
            }
        }
    }

    // One action a user could take with what is on the screen now; returns
    // what it was, for the log of a failure.
    QString act() {
        // Nine kinds of action with equal chances; 8 lands in the default branch. When the drawn
        // control is hidden, the action does nothing but still counts and is still checked.
        switch (pick(9)) {
        case 0: {
            QAction* item = items_[pick(int(items_.size()))];
            item->trigger();
            return "menu " + item->objectName();
        }
        case 1:
            click("Button1");
            ++plotRuns_;
            return QStringLiteral("plot");
        case 2:
            click("Button2");
            return QStringLiteral("erase");
        case 3: {
            auto* grid = find<ColourGrid>("ColorGrid1");
            const int cell = pick(16);
            const auto button = pick(2) ? Qt::LeftButton : Qt::RightButton;
            QTest::mouseClick(grid, button, {}, grid->cellRect(cell).center());
            return QStringLiteral("cell %1 button %2").arg(cell).arg(int(button));
        }
        case 4: {
            static const Qt::Key keys[] = {Qt::Key_Left,  Qt::Key_Right, Qt::Key_Up,
                                           Qt::Key_Down,  Qt::Key_Home,  Qt::Key_End,
                                           Qt::Key_Space, Qt::Key_F,     Qt::Key_B};
            const Qt::Key key = keys[pick(9)];
            QTest::keyClick(find<ColourGrid>("ColorGrid1"), key);
            return QStringLiteral("grid key %1").arg(key);
        }
        case 5: {
            auto* spin = find<SpinButton>("SpinButton1");
            if (spin->isHidden()) {
                return QStringLiteral("spin hidden");
            }
            const bool up = pick(2);
            // The inner draw sets the range: one time in four it is 1 to 200 clicks, otherwise 1
            // to 5. The direction holds for the whole burst, while mouse and keyboard are mixed
            // within it.
            const int clicks = 1 + pick(pick(4) == 0 ? 200 : 5); // now and then far
            for (int i = 0; i < clicks; ++i) {
                if (pick(2)) {
                    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(28, up ? 10 : 46));
                } else {
                    QTest::keyClick(spin, up ? Qt::Key_Up : Qt::Key_Down);
                }
            }
            return QStringLiteral("spin %1 x%2").arg(up ? "up" : "down").arg(clicks);
        }
        case 6: {
            static const char* const bars[] = {"ScrollBar1", "ScrollBar2", "ScrollBar3"};
            auto* bar = find<QScrollBar>(bars[pick(3)]);
            if (bar->isHidden()) {
                return QStringLiteral("bar hidden");
            }
            switch (pick(4)) {
            case 0:
                bar->triggerAction(QAbstractSlider::SliderToMinimum);
                break;
            case 1:
                bar->triggerAction(QAbstractSlider::SliderToMaximum);
                break;
            case 2:
                bar->triggerAction(pick(2) ? QAbstractSlider::SliderPageStepAdd
                                           : QAbstractSlider::SliderSingleStepSub);
                break;
            default:
                // The + 1 makes the maximum reachable: for a range of 0 to 100, pick(101) gives 0
                // to 100. A bar whose ends are equal gives pick(1), which is 0.
                bar->setValue(bar->minimum() + pick(bar->maximum() - bar->minimum() + 1));
            }
            return QStringLiteral("%1 to %2").arg(bar->objectName()).arg(bar->value());
        }
        case 7: {
            // The variant buttons can be reached only while the "Skala" group
            // does not cover them.
            if (!find<QWidget>("GroupBox1")->isHidden()) {
                return QStringLiteral("variants covered");
            }
            const QByteArray name = "RadioButton" + QByteArray::number(1 + pick(4));
            QTest::mouseClick(find<QRadioButton>(name.constData()), Qt::LeftButton);
            return QString::fromLatin1(name);
        }
        default: {
            QWidget* info[] = {&windows_.AboutForm, &windows_.aboutf, &windows_.SysInfo,
                               &windows_.manForm};
            QWidget* w = info[pick(4)];
            if (w->isVisible()) {
                if (pick(2)) {
                    w->close();
                } else {
                    w->findChild<QPushButton*>("Button1")->click();
                }
                return "hide " + w->objectName();
            }
            // This draw is independent of w, so the item triggered need not belong to the window
            // just found closed.
            const char* items[] = {"About2", "SearchforHelpOn2", "HowtoUseHelp2", "Contents2"};
            find<QAction>(items[pick(4)])->trigger();
            return QStringLiteral("show information");
        }
        }
    }

    // What must hold after every action.
    void check(const QString& action, const QString& where) {
        const EngineState& s = state_;
        SCOPED_TRACE((action + " " + where).toStdString());
        ASSERT_TRUE(s.Mode == 1 || s.Mode == 2);
        // The two sets of controls exclude each other: the group box, spin button and scroll bars
        // show together, and the radio group shows only when they do not.
        const bool iconControls = !find<QWidget>("GroupBox1")->isHidden();
        ASSERT_EQ(!find<QWidget>("SpinButton1")->isHidden(), iconControls);
        ASSERT_EQ(!find<QWidget>("ScrollBar1")->isHidden(), iconControls);
        ASSERT_EQ(find<QWidget>("RadioGroup1")->isHidden(), iconControls);
        // No checked button is a valid state, since some commands check none; two at once is not.
        int checked = 0;
        for (QRadioButton* b : windows_.Formen.findChildren<QRadioButton*>()) {
            checked += b->isChecked();
        }
        ASSERT_LE(checked, 1);
        // A finished run must put the arrow cursor back and reset the view constants to their
        // start values, whatever pattern was drawn.
        if (action == QLatin1String("plot")) {
            for (const char* name : {"ClientArea", "Button1", "Button2"}) {
                ASSERT_EQ(find<QWidget>(name)->cursor().shape(), Qt::ArrowCursor);
            }
            ASSERT_EQ(s.AreaWidth, 680);
            ASSERT_EQ(s.AreaHeight, 480);
            ASSERT_EQ(s.CentreX, 300);
        }
        // The list is never emptied, but an unexpected message already fails at the action that
        // added it. Random parameters may well drive the maps out of range, so these three
        // arithmetic errors are accepted.
        for (const QString& error : errors_) {
            ASSERT_TRUE(error == "Floating point overflow" ||
                        error == "Invalid floating point operation" ||
                        error == "Floating point division by zero")
                << error.toStdString();
        }
    }

    int plotRuns() const { return plotRuns_; }
    qsizetype errors() const { return errors_.size(); }

private:
    // Gives 0 to n - 1. n must be at least 1, or the distribution's range is empty.
    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random_)); }
    // Searches the main window's children at every depth and gives null when none has both the
    // name and the type. The callers use the result unchecked, so a renamed widget has to be
    // renamed here too.
    template <typename W> W* find(const char* name) {
        return windows_.Formen.findChild<W*>(QLatin1String(name));
    }
    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    // The generator uses the seed modulo 2^32, so larger seeds repeat the runs of smaller ones.
    std::mt19937 random_;
    EngineState state_;
    // Built from state_, so it has to stay declared after it.
    ProgramWindows windows_{state_};
    QList<QAction*> items_;
    QStringList errors_;
    int plotRuns_ = 0;
};

// A failure names the action's index and the seed. To replay action 57, set that seed and a length
// of at least 58.
TEST(Soak, ThousandsOfRandomActionsLeaveTheProgramSound) {
    const unsigned long seed = setting("KVIRLA_SOAK_SEED", 20261216);
    const unsigned long actions = setting("KVIRLA_SOAK_ACTIONS", 3000);
    Soak soak(seed);
    for (unsigned long i = 0; i < actions; ++i) {
        const QString action = soak.act();
        soak.check(action, QStringLiteral("(action %1 of seed %2)").arg(i).arg(seed));
        // A failed ASSERT leaves only check(), so the loop must stop itself here; otherwise later
        // actions would run on a broken state and bury the first failure.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    std::printf("soak: %lu actions, %d plot runs, %lld errors reported\n", actions, soak.plotRuns(),
                static_cast<long long>(soak.errors()));
}

} // namespace
