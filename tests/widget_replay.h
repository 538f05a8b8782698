/*
 * Performs one RenderAction at a time on a live window: it finds a child widget by object name,
 * triggers, clicks or moves it, and answers with the Result type that ActionReplay uses. Gallery,
 * quilt and parameter actions go straight to the window or its engine state instead of through a
 * widget. The table kind of the last pattern is kept between calls, because a later parameter
 * action is applied with it, so actions must be performed in their order.
 */
#pragma once

// Actions done on the main window's real widgets, as its user does them:
// the menu items triggered, the buttons and the colour grid's cells clicked,
// the bars moved, the spin button's halves clicked. The program replays on
// the window's form; this is the other side of the proof that the two agree.

#include "actions.h"
#include "colour_grid.h"
#include "family.h"
#include "main_window.h"
#include "quilt_gallery.h"
#include "quilt_map.h"
#include "spin_button.h"
#include "symmetric_patterns.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace kvirla::test {

// The reporter given to the window captures this object, so it must stay at one address and live
// as long as the window may report errors.
class WidgetReplay {
public:
    // The window's error reports come here, so an error ends the action as
    // the form's replay ends it.
    explicit WidgetReplay(TFormen& window) : window_(window) {
        window.setErrorReporter([this](const QString& message) { failed_ = message; });
    }

    using Outcome = ActionReplay::Outcome;
    using Result = ActionReplay::Result;

    Result perform(const RenderAction& action) {
        using Kind = RenderAction::Kind;
        // An error left from an earlier action must not be blamed on this one.
        failed_.clear();
        // The result for a control that is out of sight: the action's own text and which control
        // it needed. It is returned before anything is touched.
        auto hidden = [&](Says what) {
            return Result{Outcome::Unreachable,
                          Message(Says::NotDone, action.text.toStdString(), Message(what))};
        };
        switch (action.kind) {
        case Kind::Pattern:
            control<QAction>(action.patternItem.toLatin1().constData())->trigger();
            // An item that is not in the table leaves the earlier table kind in force.
            for (const SymmetricPattern& p : SymmetricPatterns) {
                if (action.patternItem == QLatin1String(p.item)) {
                    tableKind_ = p.tableKind;
                }
            }
            break;
        case Kind::Gallery:
            window_.loadIconPattern(*action.gallery);
            break;
        case Kind::Quilt:
            LoadQuiltPattern(window_.engineState(), *action.quilt);
            break;
        case Kind::Plot:
            // A quilt on the torus is refused before the button is clicked, so the window never
            // starts this plot.
            if (families::onTorus(window_.engineState())) {
                return {Outcome::Refused, Message(Says::QuiltNotInWindow)};
            }
            control<QPushButton>("Button1")->click();
            break;
        case Kind::Erase:
            control<QPushButton>("Button2")->click();
            break;
        case Kind::Colour: {
            auto* grid = control<ColourGrid>("ColorGrid1");
            clickAt(grid, grid->cellRect(action.value).center());
            break;
        }
        case Kind::ZoomUp:
        case Kind::ZoomDown: {
            auto* spin = control<SpinButton>("SpinButton1");
            // isHidden() reads the widget's own flag, so the check also works in a window that was
            // never shown, where isVisible() would be false.
            if (spin->isHidden()) {
                return hidden(Says::TheSpinButton);
            }
            // The middle of the upper or lower half: in a button 40 pixels high, up is clicked at
            // y = 10 and down at y = 30.
            const int y = action.kind == Kind::ZoomUp ? spin->height() / 4 : spin->height() * 3 / 4;
            clickAt(spin, QPoint(spin->width() / 2, y));
            break;
        }
        case Kind::Scale: {
            auto* bar = control<QScrollBar>("ScrollBar1");
            if (bar->isHidden()) {
                return hidden(Says::TheScaleBar);
            }
            bar->setValue(action.value);
            break;
        }
        case Kind::X:
            control<QScrollBar>("ScrollBar2")->setValue(action.value);
            break;
        case Kind::Y:
            control<QScrollBar>("ScrollBar3")->setValue(action.value);
            break;
        case Kind::Variant: {
            // The scale group lies over the variant buttons, so they can be reached only while it
            // is hidden.
            if (!control<QWidget>("GroupBox1")->isHidden()) {
                return hidden(Says::TheVariantButtons);
            }
            // The value is part of the object name: 3 gives "RadioButton3".
            const QByteArray name = "RadioButton" + QByteArray::number(action.value);
            control<QRadioButton>(name.constData())->click();
            break;
        }
        case Kind::Parameter: {
            if (Message why = applyParameter(window_.engineState(), tableKind_, action.parameter)) {
                return {Outcome::Refused, std::move(why)};
            }
            break;
        }
        }
        // Looked at after the switch, so an error reported during any action that got this far
        // makes it Failed.
        if (!failed_.isEmpty()) {
            return {Outcome::Failed, Message::text(failed_.toStdString())};
        }
        return {};
    }

private:
    template <typename W> W* control(const char* name) {
        return window_.findChild<W*>(QLatin1String(name));
    }

    // sendEvent delivers at once, so the widget has handled both press and release on return,
    // without an event loop. The release names the left button as its cause but has no button
    // still held.
    static void clickAt(QWidget* widget, QPoint pos) {
        const QPointF local(pos);
        const QPointF global(widget->mapToGlobal(pos));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    TFormen& window_;
    // 0 until a pattern action has found its item in the table.
    std::int32_t tableKind_ = 0;
    QString failed_;
};

} // namespace kvirla::test
