// SPDX-License-Identifier: MIT
#include "ui/window/debug_feed.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Kelvaron {

DebugFeed::DebugFeed(QPlainTextEdit* box, DebugBound bound) : QObject(box), box_(box), bound_(bound)
{
#if defined(__GLIBC__)
    // The text's buffers (megabytes, regrown as the page fills) always come
    // from the system and go back to it when freed: glibc otherwise raises
    // its threshold after the first such buffer is freed and keeps the next
    // ones in the heap, where small blocks made meanwhile pin their pages
    // after CLEAR.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
    if (taken == 0)
        return;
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
    frame_.setInterval(waiting() == 0 ? frameMs : 0);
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
        releaseShapesAbove(box_->cursorForPosition(QPoint(0, 0)).block().position());
        insertKeepingShapes(end, shown);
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

// The box shapes a line's text (HarfBuzz) when it lays the line out and again
// at every paint: at the line's pace most of its work. The newest lines keep
// their shapes while they are in view: they are laid out once, with their
// shapes kept, after the insertion (the layout's signals held back till then,
// which is when the box lays out its bottom screenful), and their shapes are
// released once they leave the view, so the memory stays that of a screenful.
void DebugFeed::insertKeepingShapes(QTextCursor& end, const QString& text)
{
    QTextDocument* document = box_->document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    const int firstNew = document->blockCount() - 1;
    {
        const QSignalBlocker notYet(layout);
        end.insertText(text);
    }
    const int screenful = box_->viewport()->height() / std::max(1, box_->fontMetrics().lineSpacing()) + 1;
    QTextBlock block = document->findBlockByNumber(std::max(firstNew, document->blockCount() - screenful));
    for (; block.isValid(); block = block.next()) {
        if (!block.layout()->cacheEnabled()) {
            block.layout()->setCacheEnabled(true);
            block.clearLayout();  // laid out again, shapes kept
            shaped_.push_back(block);
        }
    }
    emit layout->documentSizeChanged(layout->documentSize());
}

// Lines before `position` give their shapes back.
void DebugFeed::releaseShapesAbove(int position)
{
    auto kept = shaped_.begin();
    while (kept != shaped_.end() && kept->position() + kept->length() <= position) {
        QTextLayout* layout = kept->layout();
        layout->setCacheEnabled(false);
        // A layout pass with the cache off ends by freeing the shapes.
        layout->beginLayout();
        layout->endLayout();
        ++kept;
    }
    shaped_.erase(shaped_.begin(), kept);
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

    releaseShapesAbove(cut);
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
    shaped_.clear();
    frame_.stop();
    box_->clear();
#if defined(__GLIBC__)
    // The text's many small blocks leave the heap in holes that glibc keeps;
    // a full page is tens of megabytes the technician expects back.
    malloc_trim(0);
#endif
}

}  // namespace Kelvaron
