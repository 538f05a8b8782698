/*
 * Builds the how-to window: a framed tab holding a read-only text, with a button below that hides
 * the window. The constructor does all the set-up, laying out each control in design pixels
 * through place() and leaving it to its Qt parent to delete. TabControl draws and sizes the single
 * tab but switches no pages.
 */
#include "mform.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace kvirla {

namespace {

// A tab control whose only tab heads a frame: the children lie on the control
// itself, placed from its top-left corner, and clicking the tab changes
// nothing.
class TabControl : public QWidget {
public:
    TabControl(const QString& tab, QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
        bar_->addTab(tab);
        // The bar's own base line is off because paintEvent() draws the frame that the tab stands
        // on.
        bar_->setDrawBase(false);
        bar_->move(2, 0);
        bar_->setExpanding(false);
    }

    // Hides QWidget::setFont, which is not virtual, so it takes effect only through a TabControl
    // pointer. The bar lies in no layout, so adjustSize() must refit it to the font; paintEvent()
    // then takes the frame's top from that height.
    void setFont(const QFont& font) {
        QWidget::setFont(font);
        bar_->setFont(font);
        bar_->adjustSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        // The frame starts on the bar's last pixel row so that the two join: a bar 24 pixels high
        // puts it at y = 23.
        frame.rect = rect().adjusted(0, bar_->height() - 1, 0, 0);
        frame.tabBarSize = bar_->size();
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
    }

private:
    QTabBar* bar_;
};

} // namespace

QStringList TmanForm::howToLines() {
    // The doubled acute accents (U+00B4) mark the names of menus and buttons.
    return {
        QStringLiteral("  De olika fraktalmönstren väljs under menyerna ´´Ikoner´´ och "),
        QStringLiteral("  ´´Symmetrier´´ där fraktalerna delas upp i två huvudgrupper."),
        QStringLiteral("   Att rita ut valt mönster görs  genom ett klick på knappen"),
        QStringLiteral("   ´´Skapa Fraktal´´."),
        QStringLiteral("   Så länge som  muspekaren är ett timglas bör Du inte störa "),
        QStringLiteral("  uppmålningen med ytterligare klick."),
        QStringLiteral("  När olika fraktaler kombineras kan rullningslisterna för X_Y- "),
        QStringLiteral("  positionering komma till användning och när det gäller ikonfra-"),
        QStringLiteral("  ktaler kan rutan för skalförändring ändra mer än bara storleken. "),
        QStringLiteral("  Att ändra färg på ett fraktalmönster görs genom ett klick på "),
        QStringLiteral("  önskad färg i paletten uppe i högra hörnet . "),
        QStringLiteral("  När hela ritytan är ett mischmasch av mönster använd dig av "),
        QStringLiteral("  ´´Radera´´-knappen. "),
        QString(),
    };
}

TmanForm::TmanForm(const QWidget& mainWindow)
    : InfoWindow(QStringLiteral("manForm"), QStringLiteral("Att använda Kvirla"), mainWindow,
                 OuterSize, true) {
    auto* tabs = place(new TabControl(QStringLiteral("Hur ritar man fraktalmönster?"), this),
                       "mtab", 10, 10, 439, 277);
    tabs->setFont(sans(14));

    // As a child of the tab control it is placed from that control's corner, so in the window it
    // starts at design pixel (20, 59).
    auto* memo = place(new QPlainTextEdit(tabs), "Memo1", 10, 49, 431, 218);
    memo->setFont(sans(14));
    // Fourteen entries give thirteen line breaks; the empty last one leaves a blank line at the
    // end.
    memo->setPlainText(howToLines().join(QLatin1Char('\n')));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Its right edge, 303 + 146 = 449, lines up with the tab control's, 10 + 439.
    auto* ok = place(new QPushButton(QStringLiteral("OK"), this), "Button1", 303, 295, 146, 50);
    ok->setFont(sans(28, true));
    setTextColour(ok, Qt::black);
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
    setTabOrder(memo, ok);
}

} // namespace kvirla
