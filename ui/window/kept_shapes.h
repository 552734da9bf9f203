// SPDX-License-Identifier: MIT
// The shapes (HarfBuzz's glyph runs) of the newest lines of a text box, kept
// while the lines are in view. QTextLayout shapes a line when it lays it out
// and again at every paint unless asked to keep the shapes; at the device's
// pace that was most of the debug page's work. Only a screenful keeps them, so
// the memory stays that of a screenful however long the text grows.
#pragma once

#include <QObject>
#include <QTextBlock>

#include <vector>

class QPlainTextEdit;
class QTextCursor;

namespace Kelvaron {

class KeptShapes : public QObject {
    Q_OBJECT
public:
    explicit KeptShapes(QPlainTextEdit* box);

    // Inserts `text` at `end`; those of its lines that are in the newest
    // screenful are laid out once, with their shapes kept.
    void insert(QTextCursor& end, const QString& text);
    // Lines before `position` give their shapes back.
    void releaseAbove(int position);
    // The text is gone: nothing is kept.
    void forget() { shaped_.clear(); }

private:
    void keepShapesOfNewLines(int from, int added);

    QPlainTextEdit* box_;
    std::vector<QTextBlock> shaped_;  // the newest lines in view, oldest first
    bool inserting_ = false;
};

}  // namespace Kelvaron
