#include "session_record.h"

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

namespace {

template <typename W> W* control(TFormen& window, const char* name) {
    return window.findChild<W*>(QLatin1String(name));
}

// A menu caption as an action word: without its access key and end blanks.
QString wordOf(const char* caption) {
    return QString::fromUtf8(caption).remove(QLatin1Char('&')).trimmed();
}

} // namespace

SessionRecord::SessionRecord(TFormen& window) : QObject(&window) {
    auto onTrigger = [&](const char* item, const QString& word) {
        connect(control<QAction>(window, item), &QAction::triggered, this,
                [this, word] { add(word); });
    };
    for (const IconPattern& p : IconPatterns) {
        onTrigger(p.item, wordOf(p.caption));
    }
    for (const SymmetricPattern& p : SymmetricPatterns) {
        onTrigger(p.item, wordOf(p.caption));
    }
    connect(control<QPushButton>(window, "Button1"), &QPushButton::clicked, this,
            [this] { add(QStringLiteral("plot")); });
    connect(control<QPushButton>(window, "Button2"), &QPushButton::clicked, this,
            [this] { add(QStringLiteral("erase")); });
    connect(control<ColourGrid>(window, "ColorGrid1"), &ColourGrid::foregroundPicked, this,
            [this](int index) { add(QStringLiteral("colour=%1").arg(index)); });
    auto* spin = control<SpinButton>(window, "SpinButton1");
    connect(spin, &SpinButton::upClick, this, [this] { add(QStringLiteral("zoom+")); });
    connect(spin, &SpinButton::downClick, this, [this] { add(QStringLiteral("zoom-")); });
    const struct {
        const char* name;
        const char* word;
    } bars[] = {{"ScrollBar1", "scale"}, {"ScrollBar2", "x"}, {"ScrollBar3", "y"}};
    for (const auto& bar : bars) {
        auto* scrollBar = control<QScrollBar>(window, bar.name);
        const QString word = QLatin1String(bar.word);
        // Only the user's own moves announce an action first; the program's
        // (a pattern command resetting the view) only change the value.
        connect(scrollBar, &QAbstractSlider::actionTriggered, this,
                [this, word](int) { pendingBar_ = word; });
        connect(scrollBar, &QAbstractSlider::valueChanged, this, [this, word](int value) {
            if (pendingBar_ == word) {
                moveBar(word, value);
            }
            pendingBar_.clear();
        });
    }
    for (int button = 1; button <= 4; ++button) {
        const QByteArray name = "RadioButton" + QByteArray::number(button);
        const QString word = QStringLiteral("variant=%1").arg(QChar('A' + button - 1));
        connect(control<QRadioButton>(window, name.constData()), &QRadioButton::clicked, this,
                [this, word] { add(word); });
    }
}

void SessionRecord::add(const QString& word) {
    words_ << word;
    lastBar_.clear();
}

void SessionRecord::moveBar(const QString& bar, int position) {
    const QString word = QStringLiteral("%1=%2").arg(bar).arg(position);
    if (lastBar_ == bar) {
        words_.back() = word;
    } else {
        words_ << word;
        lastBar_ = bar;
    }
}

} // namespace kvirla
