// SPDX-License-Identifier: MIT
#include "ui/window/debug_feed.h"

#include "ui/window/kept_shapes.h"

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

DebugFeed::DebugFeed(QPlainTextEdit* box, DebugBound bound)
    : QObject(box), box_(box), bound_(bound), shapes_(new KeptShapes(box))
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
    // Lines older than the bound's characters could only be dropped again; the
    // newest line stays, as on the page.
    if (waiting() > bound_.characters) {
        const qsizetype over = waiting() - bound_.characters;
        const qsizetype lineStart = pending_.indexOf('\n', shownUpTo_ + over - 1) + 1;
        const qsizetype newest = pending_.lastIndexOf('\n', pending_.endsWith('\n') ? -2 : -1) + 1;
        shownUpTo_ = std::max(shownUpTo_, lineStart > 0 ? std::min(lineStart, newest) : newest);
    }
    if (!frame_.isActive()) {
        showPending();
        frame_.start();
    }
}

// A frame with nothing new stops the timer: a quiet device costs no wake-ups.
void DebugFeed::onFrame()
{
    if (waiting() == 0)
        frame_.stop();
    else
        showPending();
}

// At most a pass's worth goes in at once (some 10 ms of inserting and
// dropping), so a burst cannot stall the window; the rest follows as soon as
// the events that came meanwhile are handled.
void DebugFeed::showPending()
{
    qsizetype taken = waiting();
    if (taken == 0) {
        paceFrames();  // a page about to be seen takes the next line within a frame
        return;
    }
    if (taken > maxPerPass) {  // whole lines, unless one line is longer than a pass
        const qsizetype lineEnd = pending_.lastIndexOf('\n', shownUpTo_ + maxPerPass - 1) + 1;
        taken = lineEnd > shownUpTo_ ? lineEnd - shownUpTo_ : maxPerPass;
    }
    showPass(taken);
    shownUpTo_ += taken;
    if (shownUpTo_ == pending_.size()) {
        // A frame's worth of room is kept for the next; a burst's is given back.
        if (pending_.capacity() > qsizetype{4} * maxPerPass)
            pending_ = QString();
        else
            pending_.resize(0);
        shownUpTo_ = 0;
    } else if (shownUpTo_ > pending_.size() / 2) {
        pending_.remove(0, shownUpTo_);
        shownUpTo_ = 0;
    }
    paceFrames();
}

// The rest of a burst follows at once; otherwise the next frame is due in a
// frame's time, seen or hidden. Setting the interval restarts the timer, so it
// is set only when it changes.
void DebugFeed::paceFrames()
{
    const int interval = waiting() > 0 ? 0 : box_->isVisible() ? frameMs : hiddenFrameMs;
    if (frame_.interval() != interval)
        frame_.setInterval(interval);
}

// Inserts the next `characters` that wait, read in place.
void DebugFeed::showPass(qsizetype characters)
{
    const QString shown = QString::fromRawData(pending_.constData() + shownUpTo_, characters);
    QScrollBar* bar = box_->verticalScrollBar();
    const int scrolledTo = bar->value();
    const bool following = scrolledTo == bar->maximum();
    const QTextCursor selection = box_->textCursor();
    const int anchor = selection.anchor(), position = selection.position();

    QTextDocument* document = box_->document();
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    if (box_->isVisible()) {
        shapes_->releaseAbove(box_->cursorForPosition(QPoint(0, 0)).block().position());
        shapes_->insert(end, shown);
    } else {
        end.insertText(shown);  // a hidden box lays nothing out
    }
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

    shapes_->releaseAbove(cut);
    const Dropped dropped{cut, document->findBlock(cut).firstLineNumber()};
    QTextCursor oldest(document);
    oldest.setPosition(cut, QTextCursor::KeepAnchor);
    oldest.removeSelectedText();
    return dropped;
}

void DebugFeed::clear()
{
    pending_ = QString();
    shownUpTo_ = 0;
    shapes_->forget();
    frame_.stop();
    box_->clear();
#if defined(__GLIBC__)
    // The text's many small blocks leave the heap in holes that glibc keeps;
    // a full page is tens of megabytes the technician expects back.
    malloc_trim(0);
#endif
}

}  // namespace Kelvaron
