// SPDX-License-Identifier: MIT
// Places each child of a page or panel by its design rectangle and its anchor,
// so a page drawn on a canvas of one size keeps its look when it fills an area
// of another size. Anchors are sets of edges (Qt::Edges) with the usual rules:
// an edge in the set keeps its distance to that side of the parent; a direction
// with neither edge keeps the control's offset from the parent's centre line;
// a direction with both edges stretches the control.
//
//   auto *layout = new AnchorLayout(QSize(650, 762), page);   // canvas, design units
//   layout->place(back, QRect(18, 12, 76, 49), Anchor::TopLeft);
//   layout->place(label1, QRect(134, 23, 256, 31), Anchor::Top);  // follows the centre
//   layout->place(debugText, QRect(32, 108, 718, 632), Anchor::All);
//   layout->place(ipL, QRect(348, 175, 122, 23), Anchor::Top, Sizing::ToContent);
//
// Sizing::ToContent is for controls "sized to their text": the rectangle gives
// the position; the size is the control's own size hint, which follows the
// installed fonts and any later setText().
//
// A panel inside a page gets a layout of its own with the panel as canvas; the
// panel itself is placed in the page's layout. Hidden children are placed too,
// so they are in place when shown.
#pragma once

#include <QLayout>
#include <QRect>
#include <QSize>
#include <vector>

namespace Kelvaron {

namespace Anchor {
inline constexpr Qt::Edges None{};
inline constexpr Qt::Edges Top{Qt::TopEdge};
inline constexpr Qt::Edges Bottom{Qt::BottomEdge};
inline constexpr Qt::Edges TopLeft{Qt::TopEdge | Qt::LeftEdge};
inline constexpr Qt::Edges TopRight{Qt::TopEdge | Qt::RightEdge};
inline constexpr Qt::Edges All{Qt::TopEdge | Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge};
}  // namespace Anchor

enum class Sizing { Fixed, ToContent };

class AnchorLayout : public QLayout {
    Q_OBJECT
public:
    // canvas: the size the parent was drawn at, in design units.
    explicit AnchorLayout(QSize canvas, QWidget* parent = nullptr);
    ~AnchorLayout() override;

    // Adds (or moves) a child; rect is in design units of the canvas.
    void place(QWidget* child, QRect designRect, Qt::Edges anchor, Sizing sizing = Sizing::Fixed);

    void addItem(QLayoutItem* item) override;  // kept at its current geometry, top-left
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        QRect canvasRect;  // device-independent pixels on the canvas
        Qt::Edges anchor;
        Sizing sizing;
    };
    QRect placed(const Entry& entry, const QRect& area) const;

    QSize canvas_;  // device-independent pixels
    std::vector<Entry> entries_;
};

}  // namespace Kelvaron
