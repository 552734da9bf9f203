// SPDX-License-Identifier: MIT
#include "ui/window/debug_page.h"

#include "ui/controls/action_button.h"
#include "ui/controls/image_button.h"
#include "ui/controls/picture.h"
#include "ui/controls/text_label.h"
#include "ui/look/anchor_layout.h"
#include "ui/look/style.h"
#include "ui/window/debug_feed.h"
#include "ui/window/flat_scroll_bar.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTime>

#include <optional>

namespace Kelvaron {

namespace {

// The rectangles in the constructor are measured on this canvas: the text box ends at 750 by 740,
// which leaves 30 on the right and 27 below.
constexpr QSize canvas{780, 767};

// The page's own marker lines in the secondary colour.
class MarkerColour : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& text) override
    {
        if (text.startsWith(debug::markerSign))
            setFormat(0, static_cast<int>(text.size()), Style::secondaryText);
    }
};

// The replies' box: scrolled by PageUp, PageDown, Ctrl+Home and Ctrl+End
// though it has no text cursor, and ringed while it has the focus. The ring
// is a one-pixel frame in the box's own fill when it has none.
class DebugTextBox : public QPlainTextEdit {
public:
    explicit DebugTextBox(QWidget* parent) : QPlainTextEdit(parent)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        showRing(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool ctrl = event->modifiers() == Qt::ControlModifier;
        const bool plain = event->modifiers() == Qt::NoModifier;
        std::optional<QAbstractSlider::SliderAction> action;
        if (plain && event->key() == Qt::Key_PageUp)
            action = QAbstractSlider::SliderPageStepSub;
        else if (plain && event->key() == Qt::Key_PageDown)
            action = QAbstractSlider::SliderPageStepAdd;
        else if (ctrl && event->key() == Qt::Key_Home)
            action = QAbstractSlider::SliderToMinimum;
        else if (ctrl && event->key() == Qt::Key_End)
            action = QAbstractSlider::SliderToMaximum;
        if (!action) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        verticalScrollBar()->triggerAction(*action);
        event->accept();
    }
    // The standard menu (Copy, Select All) in the window's colours: as a
    // child of the box it would take the box's palette, not the menus'.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = createStandardContextMenu(event->pos());
        menu->setObjectName("debugTextMenu");
        menu->setPalette(Style::popupPalette());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusInEvent(event);
        showRing(true);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        showRing(false);
    }

private:
    void showRing(bool shown)
    {
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, shown ? Style::focusRing : Style::bar);
        setPalette(colours);
    }
};

QPlainTextEdit* makeDebugText(QWidget* parent)
{
    auto* text = new DebugTextBox(parent);
    text->setObjectName("debugText");
    text->setAccessibleName("Device replies");
    text->setReadOnly(true);
    text->setTabChangesFocus(true);
    // Selectable with the mouse only: selecting by keyboard would bring a
    // blinking text cursor, as if the replies could be typed into. Ctrl+A and
    // Ctrl+C still select and copy.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text->setUndoRedoEnabled(false);  // nobody types here: no undo record of every reply
    text->viewport()->setCursor(Qt::ArrowCursor);
    QPalette colours = text->palette();
    colours.setColor(QPalette::Base, Style::bar);
    colours.setColor(QPalette::Text, Style::debugText);
    text->setPalette(colours);
    QPalette bar = text->verticalScrollBar()->palette();
    bar.setColor(QPalette::Window, Style::scrollGroove);
    bar.setColor(QPalette::Button, Style::scrollHandle);
    bar.setColor(QPalette::ButtonText, Style::debugText);
    text->verticalScrollBar()->setPalette(bar);
    drawFlat(text->verticalScrollBar());
    return text;
}

}  // namespace

debug::debug(QWidget* parent) : QWidget(parent)
{
    setObjectName("debug");
    setAccessibleName("Debug");
    Style::setBackground(this, Style::background);

    auto* layout = new AnchorLayout(canvas, this);
    back = new ImageButton(":/icons/back-arrow.svg", this);
    back->setObjectName("back");
    back->setAccessibleName("Back");
    layout->place(back, QRect(19, 29, 76, 49), Anchor::TopLeft);

    clear = new ActionButton("CLEAR", ":/icons/broom.svg", QSize(20, 20), this);
    clear->setObjectName("clear");
    clear->setAccessibleName("Clear the replies");
    clear->setLook(Style::clearButton);
    layout->place(clear, QRect(110, 36, 117, 42), Anchor::TopLeft);
    connect(clear, &ActionButton::clicked, this, &debug::clear_Click);

    label1 = new TextLabel("DEBUG", Style::font(Style::Face::SegoeUIEmoji, 12), Style::secondaryText, this);
    label1->setObjectName("label1");
    layout->place(label1, QRect(344, 47, 89, 32), Anchor::Top, Sizing::ToContent);

    pictureBox1 = new Picture(":/icons/laptop-beetle.svg", this);
    pictureBox1->setObjectName("pictureBox1");
    pictureBox1->setAccessibleName("Debug");
    layout->place(pictureBox1, QRect(695, 30, 55, 49), Anchor::TopRight);

    debugText = makeDebugText(this);
    layout->place(debugText, QRect(32, 108, 718, 632), Anchor::All);

    setTabOrder(debugText, clear);
    feed = new DebugFeed(debugText);
    new MarkerColour(debugText->document());
}

void debug::appendText(const QString& text) { feed->append(text); }

void debug::mark(const QString& what)
{
    feed->append(QString("%1 %2  %3\n").arg(markerSign, QTime::currentTime().toString("HH:mm:ss"), what));
}

void debug::markPortOpened(const QString& port)
{
    openedPort_ = port;
    mark(port + " opened");
}

void debug::markPortLost() { mark((openedPort_.isEmpty() ? QString("the port") : openedPort_) + " lost"); }

// Text still waiting goes too, so replies received before the click cannot turn up after it.
void debug::clear_Click() { feed->clear(); }

// Text waiting for its frame is there the moment the page shows.
void debug::showEvent(QShowEvent* event)
{
    // One call inserts at most 65,536 characters, cut at a line end where possible. With 100,000
    // waiting, the rest follows from the feed's timer at interval 0, and the pace then changes
    // from 250 ms to 75 ms.
    feed->showPending();
    QWidget::showEvent(event);
}

}  // namespace Kelvaron
