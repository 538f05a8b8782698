/*
 * Builds the list of action words from the signals of the window's controls. The constructor finds
 * each control by its object name and connects it once; after that, commands, clicks and colours
 * go through add(), and scroll bars through moveBar(), which may rewrite the last word instead of
 * adding one. lastBar_ ties the two together: it is set only while the last word is a bar's.
 */
#include "session_record.h"

#include "actions.h"
#include "colour_grid.h"
#include "icon_patterns.h"
#include "main_window.h"
#include "spin_button.h"
#include "symmetric_patterns.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace kvirla {

using Kind = RenderAction::Kind;

namespace {

template <typename W> W* control(TFormen& window, const char* name) {
    return window.findChild<W*>(QLatin1String(name));
}

} // namespace

SessionRecord::SessionRecord(TFormen& window) : QObject(&window) {
    auto onTrigger = [&](const char* item, const QString& word) {
        connect(control<QAction>(window, item), &QAction::triggered, this,
                [this, word] { add(word); });
    };
    for (const IconPattern& p : IconPatterns) {
        onTrigger(p.item, patternWord(p.caption));
    }
    for (const SymmetricPattern& p : SymmetricPatterns) {
        onTrigger(p.item, patternWord(p.caption));
    }
    connect(control<QPushButton>(window, "Button1"), &QPushButton::clicked, this,
            [this] { add(actionWord(Kind::Plot)); });
    connect(control<QPushButton>(window, "Button2"), &QPushButton::clicked, this,
            [this] { add(actionWord(Kind::Erase)); });
    connect(control<ColourGrid>(window, "ColorGrid1"), &ColourGrid::foregroundPicked, this,
            [this](int index) { add(actionWord(Kind::Colour, index)); });
    auto* spin = control<SpinButton>(window, "SpinButton1");
    connect(spin, &SpinButton::upClick, this, [this] { add(actionWord(Kind::ZoomUp)); });
    connect(spin, &SpinButton::downClick, this, [this] { add(actionWord(Kind::ZoomDown)); });
    const struct {
        const char* name;
        Kind kind;
    } bars[] = {{"ScrollBar1", Kind::Scale}, {"ScrollBar2", Kind::X}, {"ScrollBar3", Kind::Y}};
    for (const auto& bar : bars) {
        auto* scrollBar = control<QScrollBar>(window, bar.name);
        // Copied for the handlers to capture, since `bars` is gone when the signals come.
        const Kind kind = bar.kind;
        // Only the user's own moves announce an action first; the program's
        // (a pattern command resetting the view) only change the value.
        connect(scrollBar, &QAbstractSlider::actionTriggered, this,
                [this, kind](int) { pendingBar_ = kind; });
        connect(scrollBar, &QAbstractSlider::valueChanged, this, [this, kind](int value) {
            if (pendingBar_ == kind) {
                moveBar(kind, value);
            }
            pendingBar_.reset();
        });
    }
    // The number in the button's name is also the variant's number in its word. clicked, unlike
    // toggled, is not emitted when the program itself checks a button.
    for (int button = 1; button <= 4; ++button) {
        const QByteArray name = "RadioButton" + QByteArray::number(button);
        const QString word = actionWord(Kind::Variant, button);
        connect(control<QRadioButton>(window, name.constData()), &QRadioButton::clicked, this,
                [this, word] { add(word); });
    }
}

// Forgetting the bar closes its word: a later move of the same bar is a new action, because what
// was done in between saw the old position.
void SessionRecord::add(const QString& word) {
    words_ << word;
    lastBar_.reset();
}

// A bar dragged through 10, 11 and 12 leaves one word, for 12. If "Skapa Fraktal" is then clicked
// and the bar moved to 15, the word for 12 stays and one for 15 follows. back() is valid because
// lastBar_ is set only after a word is added.
void SessionRecord::moveBar(RenderAction::Kind bar, int position) {
    const QString word = actionWord(bar, position);
    if (lastBar_ == bar) {
        words_.back() = word;
    } else {
        words_ << word;
        lastBar_ = bar;
    }
}

} // namespace kvirla
