// SPDX-License-Identifier: MIT
#include "ui/window/debug_feed.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Kelvaron {

DebugFeed::DebugFeed(QPlainTextEdit* box, DebugBound bound) : QObject(box), box_(box), bound_(bound)
{
    frame_.setInterval(frameMs);
    frame_.setTimerType(Qt::CoarseTimer);
    connect(&frame_, &QTimer::timeout, this, &DebugFeed::onFrame);
}

void DebugFeed::append(const QString& text)
{
    if (text.isEmpty())
        return;
    pending_ += text;
    if (!frame_.isActive()) {
        showPending();
        frame_.start();
    }
}

// A frame with nothing new stops the timer: a quiet device costs no wake-ups.
void DebugFeed::onFrame()
{
    if (pending_.isEmpty())
        frame_.stop();
    else
        showPending();
}

void DebugFeed::showPending()
{
    if (pending_.isEmpty())
        return;
    QScrollBar* bar = box_->verticalScrollBar();
    const int scrolledTo = bar->value();
    const bool following = scrolledTo == bar->maximum();
    const QTextCursor selection = box_->textCursor();
    const int anchor = selection.anchor(), position = selection.position();

    QTextCursor end(box_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(pending_);
    pending_.resize(0);  // keeps its capacity for the next frame
    const Dropped dropped = dropOldestLines();

    // A selection that reached the end would have grown with the insertion.
    const int keptAnchor = std::max(0, anchor - dropped.characters);
    const int keptPosition = std::max(0, position - dropped.characters);
    const QTextCursor now = box_->textCursor();
    if (now.anchor() != keptAnchor || now.position() != keptPosition) {
        QTextCursor kept = now;
        kept.setPosition(keptAnchor);
        kept.setPosition(keptPosition, QTextCursor::KeepAnchor);
        box_->setTextCursor(kept);
    }
    // While its viewport is visible and painting, QPlainTextEdit works out how far
    // to scroll by laying out every block between the old and the new top line;
    // following a fast device that is every line received. With updates off it
    // only moves its top line, and the one repaint lays out what is on screen.
    // A reader who scrolled up keeps the lines in view when older ones go.
    QWidget* view = box_->viewport();
    const bool painting = view->updatesEnabled();
    view->setUpdatesEnabled(false);
    bar->setValue(following ? bar->maximum() : std::max(0, scrolledTo - dropped.scrollLines));
    view->setUpdatesEnabled(painting);
}

// Whole lines go from the top, the oldest first, until the newest lines of
// the bound (and the line still arriving) fit in its characters. The newest
// line is never dropped, however long.
DebugFeed::Dropped DebugFeed::dropOldestLines()
{
    QTextDocument* document = box_->document();
    const int blocks = document->blockCount();
    const int characters = document->characterCount();
    if (blocks - 1 <= bound_.lines && characters <= bound_.characters)
        return {};

    int cut = 0;
    if (blocks - 1 > bound_.lines)
        cut = document->findBlockByNumber(blocks - 1 - bound_.lines).position();
    if (characters > bound_.characters) {
        const int over = characters - bound_.characters;
        const QTextBlock holding = document->findBlock(over);
        const QTextBlock after = holding.next();
        const int start = holding.position() == over ? over : after.isValid() ? after.position() : characters;
        cut = std::max(cut, start);
    }
    // The line arriving stays, and so does the newest whole line when none is.
    const QTextBlock last = document->lastBlock();
    const QTextBlock newest = last.length() == 1 && last.previous().isValid() ? last.previous() : last;
    cut = std::min(cut, newest.position());
    if (cut <= 0)
        return {};

    const Dropped dropped{cut, document->findBlock(cut).firstLineNumber()};
    QTextCursor oldest(document);
    oldest.setPosition(cut, QTextCursor::KeepAnchor);
    oldest.removeSelectedText();
    return dropped;
}

void DebugFeed::clear()
{
    pending_ = QString();
    frame_.stop();
    box_->clear();
#if defined(__GLIBC__)
    // The text's many small blocks leave the heap in holes that glibc keeps;
    // a full page is tens of megabytes the technician expects back.
    malloc_trim(0);
#endif
}

}  // namespace Kelvaron
