// SPDX-License-Identifier: MIT
// The anchoring layout: each anchor keeps its control in place when the
// parent is resized away from its canvas.
#include "ui/look/anchor_layout.h"
#include "ui/look/design_units.h"

#include <QLabel>
#include <QtTest>

using namespace Kelvaron;

// Checks where AnchorLayout puts a child once the page no longer has the size of its design
// canvas. Each test places one child in canvas units, sizes the page, runs the layout by hand and
// compares the result in pixels. The data-driven test covers how the anchored edges move or
// stretch a child; the other two cover children sized by their text.
class AnchorLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void anchorsFollowTheirEdges_data();
    void anchorsFollowTheirEdges();
    void sizedToContentFollowsTheText();
    void hiddenChildrenArePlacedToo();
};

void AnchorLayoutTest::anchorsFollowTheirEdges_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QRect>("expected");  // device-independent pixels
    // Canvas 300 x 300 units (200 x 200 px), control at 30,60 size 60 x 30 units
    // (20,40 size 40 x 20 px); the parent becomes 260 x 170 px (+60 wide, -30 high).
    QTest::newRow("top-left") << int(Anchor::TopLeft) << QRect(20, 40, 40, 20);
    // With neither left nor right anchored, the control takes half of the width change: 20 + 60 /
    // 2 = 50.
    QTest::newRow("top: follows the centre line") << int(Anchor::Top) << QRect(50, 40, 40, 20);
    QTest::newRow("top-right") << int(Anchor::TopRight) << QRect(80, 40, 40, 20);
    QTest::newRow("bottom") << int(Anchor::Bottom) << QRect(50, 10, 40, 20);
    // Half of each change applies: 20 + 30 = 50 across, 40 - 15 = 25 down.
    QTest::newRow("none: both centre lines") << int(Anchor::None) << QRect(50, 25, 40, 20);
    // The size takes the full change: 40 + 60 = 100 wide, while 20 - 30 would be negative, so the
    // height stops at 0.
    QTest::newRow("all edges: stretches") << int(Anchor::All) << QRect(20, 40, 100, 0);
}

void AnchorLayoutTest::anchorsFollowTheirEdges()
{
    QFETCH(int, anchor);
    QFETCH(QRect, expected);
    QWidget page;
    auto* layout = new AnchorLayout(QSize(300, 300), &page);
    auto* child = new QWidget(&page);
    layout->place(child, QRect(30, 60, 60, 30), Qt::Edges(anchor));
    page.resize(dipSize(300, 300));
    // A widget that was never shown has its resize event held back, so resizing alone would not
    // run the layout.
    layout->setGeometry(page.rect());
    QCOMPARE(child->geometry(), QRect(20, 40, 40, 20));  // on its canvas
    page.resize(260, 170);
    layout->setGeometry(page.rect());
    QCOMPARE(child->geometry(), expected);
}

void AnchorLayoutTest::sizedToContentFollowsTheText()
{
    QWidget page;
    auto* layout = new AnchorLayout(QSize(300, 300), &page);
    auto* label = new QLabel("short", &page);
    layout->place(label, QRect(30, 60, 60, 30), Anchor::TopLeft, Sizing::ToContent);
    page.resize(dipSize(300, 300));
    layout->setGeometry(page.rect());
    QCOMPARE(label->geometry(), QRect(QPoint(20, 40), label->sizeHint()));
    label->setText("a much longer text than before");
    // The longer text changes the size hint, so this pass has to use the new hint, not the size
    // from the first one.
    layout->setGeometry(page.rect());
    QCOMPARE(label->geometry(), QRect(QPoint(20, 40), label->sizeHint()));
}

void AnchorLayoutTest::hiddenChildrenArePlacedToo()
{
    QWidget page;
    auto* layout = new AnchorLayout(QSize(300, 300), &page);
    auto* child = new QLabel("hint", &page);
    child->hide();
    layout->place(child, QRect(30, 60, 60, 30), Anchor::TopRight, Sizing::ToContent);
    page.resize(260, 200);
    layout->setGeometry(page.rect());
    // The page is 60 px wider than the canvas and equally high, so the left edge moves from 20 to
    // 80, whatever width the text needs.
    QCOMPARE(child->pos(), QPoint(80, 40));
    QCOMPARE(child->size(), child->sizeHint());
}

QTEST_MAIN(AnchorLayoutTest)
#include "anchor_layout_test.moc"
