// SPDX-License-Identifier: MIT
#include "ui/window/kept_shapes.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace Kelvaron {

// The document tells of a change before its layout hears of it, so the new
// lines are asked to keep their shapes before the box lays them out (for its
// scroll bar, then for the paint): each is laid out and shaped once.
KeptShapes::KeptShapes(QPlainTextEdit* box) : QObject(box), box_(box)
{
    connect(box->document(), &QTextDocument::contentsChange, this,
            [this](int from, int, int added) { keepShapesOfNewLines(from, added); });
}

void KeptShapes::insert(QTextCursor& end, const QString& text)
{
    inserting_ = true;
    end.insertText(text);
    inserting_ = false;
}

void KeptShapes::keepShapesOfNewLines(int from, int added)
{
    if (!inserting_)
        return;
    QTextDocument* document = box_->document();
    const int screenful = box_->viewport()->height() / std::max(1, box_->fontMetrics().lineSpacing()) + 1;
    const int firstNew = document->findBlock(from).blockNumber();
    const QTextBlock last = document->findBlock(from + added);
    QTextBlock block = document->findBlockByNumber(std::max(firstNew, document->blockCount() - screenful));
    for (; block.isValid(); block = block.next()) {
        if (!block.layout()->cacheEnabled()) {
            block.layout()->setCacheEnabled(true);
            shaped_.push_back(block);
        }
        if (block == last)
            break;
    }
}

void KeptShapes::releaseAbove(int position)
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

}  // namespace Kelvaron
