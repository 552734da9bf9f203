// SPDX-License-Identifier: MIT
#include "ui/look/anchor_layout.h"

#include "ui/look/design_units.h"

#include <QWidget>
#include <algorithm>

namespace Kelvaron {

namespace {

// One direction of an anchor: returns the new start and length.
std::pair<int, int> follow(int start, int length, int grow, bool nearEdge, bool farEdge)
{
    if (nearEdge && farEdge)
        return {start, std::max(0, length + grow)};
    if (farEdge)
        return {start + grow, length};
    if (nearEdge)
        return {start, length};
    return {start + grow / 2, length};
}

}  // namespace

AnchorLayout::AnchorLayout(QSize canvas, QWidget* parent) : QLayout(parent), canvas_(dipSize(canvas))
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AnchorLayout::~AnchorLayout()
{
    for (Entry& entry : entries_)
        delete entry.item;
}

void AnchorLayout::place(QWidget* child, QRect designRect, Qt::Edges anchor, Sizing sizing)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->item->widget() == child) {
            delete it->item;
            entries_.erase(it);
            break;
        }
    }
    addChildWidget(child);
    entries_.push_back({new QWidgetItem(child), dipRect(designRect), anchor, sizing});
    // A child sized to its text waits while the parent is hidden: its size needs
    // its font loaded, and showing the parent places every child (setGeometry).
    QWidget* owner = parentWidget();
    if (owner && (sizing == Sizing::Fixed || owner->isVisible()))
        child->setGeometry(placed(entries_.back(), owner->rect()));
    invalidate();
}

void AnchorLayout::addItem(QLayoutItem* item)
{
    const QRect current = item->widget() ? item->widget()->geometry() : item->geometry();
    entries_.push_back({item, current, Anchor::TopLeft, Sizing::Fixed});
    invalidate();
}

QLayoutItem* AnchorLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? entries_[size_t(index)].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = entries_[size_t(index)].item;
    entries_.erase(entries_.begin() + index);
    return item;
}

int AnchorLayout::count() const { return int(entries_.size()); }

QSize AnchorLayout::sizeHint() const { return canvas_; }

// A page may be made smaller than its canvas (the page panel is lower than
// some pages); anchored controls then move up with the edge they follow.
QSize AnchorLayout::minimumSize() const { return {0, 0}; }

QRect AnchorLayout::placed(const Entry& entry, const QRect& area) const
{
    QRect r = entry.canvasRect;
    if (entry.sizing == Sizing::ToContent) {
        // The widget's own hint, also while it is hidden (its layout item would report nothing).
        const QWidget* w = entry.item->widget();
        r.setSize(w ? w->sizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize()) : entry.item->sizeHint());
    }
    const auto [x, w] = follow(r.x(), r.width(), area.width() - canvas_.width(), entry.anchor.testFlag(Qt::LeftEdge),
                               entry.anchor.testFlag(Qt::RightEdge));
    const auto [y, h] = follow(r.y(), r.height(), area.height() - canvas_.height(), entry.anchor.testFlag(Qt::TopEdge),
                               entry.anchor.testFlag(Qt::BottomEdge));
    return {area.x() + x, area.y() + y, w, h};
}

void AnchorLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    for (const Entry& entry : entries_) {
        const QRect target = placed(entry, rect);
        // Hidden children are placed as well, so they appear in place.
        if (QWidget* w = entry.item->widget())
            w->setGeometry(target);
        else
            entry.item->setGeometry(target);
    }
}

}  // namespace Kelvaron
