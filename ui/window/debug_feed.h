// SPDX-License-Identifier: MIT
// What the debug page's text box is fed: received text reaches the box at a
// frame rate, not per read, and the box keeps only the newest whole lines
// within a memory bound. A device at the line's full pace sends some 288
// lines a second; inserting and repainting each one kept a CPU core busy and
// the text grew without end over a working day.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

namespace Kelvaron {

class KeptShapes;

// The page keeps the newest `lines` whole lines, and no more than `characters`
// in all: the link shows a long line as rows of 4 KiB, so lines alone would not
// bound the memory. About 50 MB of the process at the default, for replies of
// 40 bytes.
struct DebugBound {
    int lines = 100000;
    int characters = 8'000'000;
};

class DebugFeed : public QObject {
    Q_OBJECT
public:
    // The longest wait between the arrival of text and its showing. Each frame
    // costs a paint of the box and its flush to the screen: at the device's
    // pace, 75 ms instead of 50 costs about a point less of a core (program and
    // X server), and a line is on screen at most some 90 ms after it arrived,
    // within the tenth of a second a reader takes for "at once"; 90 ms frames
    // already let the slowest lines miss it.
    static constexpr int frameMs = 75;
    // While the box is hidden nobody reads it: what arrived goes in four times
    // a second (and all of it the moment the page shows), so a device at its
    // pace costs nine insertions and wake-ups a second less. Not rarer: the
    // window's tests take the hidden text as the sign that the link has read a
    // line, within the home page's two-second verdict.
    static constexpr int hiddenFrameMs = 250;
    // The most characters one insertion takes (about 1,600 lines of 40).
    static constexpr int maxPerPass = 64 * 1024;

    explicit DebugFeed(QPlainTextEdit* box, DebugBound bound = {});

    // Text arriving after a quiet spell is shown at once; text arriving within a
    // frame of the last showing waits for the frame's end and goes in with the
    // rest in one insertion.
    void append(const QString& text);
    // Shows what waits now, up to maxPerPass characters (the page is about to be
    // seen); the rest follows at once.
    void showPending();
    // Empties the box and what waits, and gives the memory back.
    void clear();

private:
    void onFrame();
    void paceFrames();
    qsizetype waiting() const { return pending_.size() - shownUpTo_; }
    void showPass(qsizetype characters);
    struct Dropped {
        int characters = 0;
        int scrollLines = 0;  // in the units of the vertical scroll bar
    };
    Dropped dropOldestLines();

    QPlainTextEdit* box_;
    const DebugBound bound_;
    QString pending_;  // received, shown up to shownUpTo_
    qsizetype shownUpTo_ = 0;
    KeptShapes* shapes_;  // of the newest lines in view
    QTimer frame_;
};

}  // namespace Kelvaron
