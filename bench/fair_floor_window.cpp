// SPDX-License-Identifier: MIT
// The fair floor of the start-up figure: a Qt Widgets program with the
// program's libraries that puts on screen what the home page's first frame
// holds, done the plainest way: one borderless window of the main window's
// size that draws the home window's texts in the same faces and sizes and the
// same SVG icons at the same sizes, with a QPlainTextEdit built (hidden, as the
// debug page's was). It stamps its first painted frame and quits with the
// program's own hook (ui/app/first_paint_quit.cpp).
#include "ui/app/first_paint_quit.h"
#include "ui/look/style.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QSvgRenderer>
#include <QWidget>

namespace {

using Kelvaron::Style::Face;

struct Text {
    const char* text;
    Face face;
    qreal points;
    QRect box;  // device-independent pixels at 96 dpi
};

// The texts of the home window (frame and home page), top to bottom.
const Text texts[] = {
    {"K", Face::Mistral, 20.5, {0, 0, 31, 28}},
    {" ELVARON CONFIG", Face::YaHeiLight, 10, {22, 7, 140, 18}},
    {"POWERED BY TESSEL", Face::YaHeiLight, 7, {461, 7, 120, 18}},
    {"ETHERNET OUT", Face::SegoeUILight, 10, {59, 80, 107, 20}},
    {"WI-FI", Face::SegoeUILight, 11.75, {229, 80, 107, 20}},
    {"LORA", Face::SegoeUILight, 12.75, {417, 80, 107, 20}},
    {"OUT", Face::JhengHeiUI, 11.5, {203, 209, 41, 19}},
    {"OUT", Face::JhengHeiUI, 11.5, {269, 202, 41, 19}},
    {"OUT", Face::JhengHeiUI, 11.5, {337, 209, 41, 19}},
    {"KELVARON", Face::JhengHeiUI, 11.5, {251, 253, 83, 19}},
    {"DEBUG", Face::SegoeUI, 9, {265, 299, 60, 18}},
    {"IN", Face::JhengHeiUI, 11.5, {203, 290, 26, 19}},
    {"IN", Face::JhengHeiUI, 11.5, {351, 290, 26, 19}},
    {"RS232", Face::SegoeUILight, 11.75, {59, 435, 107, 20}},
    {"ETHERNET IN", Face::SegoeUILight, 11.75, {400, 435, 139, 20}},
    {"NOT CONNECTED", Face::YaHeiLight, 10, {219, 510, 110, 18}},
    {"LOAD", Face::SegoeUI, 9, {400, 510, 40, 18}},
    {"CONFIGURE", Face::SegoeUI, 9, {505, 510, 80, 18}},
};

struct Icon {
    const char* path;
    QRect box;
};

// Its icons: the five tiles' (52 x 52 design units), DEBUG's and the bottom
// bar's. The close box's cross is two lines, drawn as the window draws it.
const Icon icons[] = {
    {":/icons/ethernet-socket.svg", {95, 30, 35, 35}},   {":/icons/wifi.svg", {265, 30, 35, 35}},
    {":/icons/radio-mast.svg", {453, 30, 35, 35}},       {":/icons/insect.svg", {250, 300, 13, 13}},
    {":/icons/serial-connector.svg", {95, 385, 35, 35}}, {":/icons/ethernet-cable.svg", {453, 385, 35, 35}},
    {":/icons/refresh.svg", {13, 506, 20, 20}},          {":/icons/download.svg", {385, 510, 13, 13}},
    {":/icons/figure-card.svg", {485, 506, 20, 20}},
};

class FairFloor : public QWidget {
public:
    FairFloor()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setFixedSize(607, 539);  // 910 x 808 design units at 96 dpi
        auto* text = new QPlainTextEdit(this);
        text->setReadOnly(true);
        text->setGeometry(21, 107, 479, 421);
        text->hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Kelvaron::Style::background);
        painter.setPen(Qt::white);
        for (const Text& t : texts) {
            painter.setFont(Kelvaron::Style::font(t.face, t.points));
            painter.drawText(t.box, Qt::AlignCenter, QString::fromLatin1(t.text));
        }
        for (const Icon& icon : icons)
            QSvgRenderer(QString::fromLatin1(icon.path)).render(&painter, icon.box);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Kelvaron::Style::closeIcon, 1.5, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(584, 9), QPointF(594, 19));
        painter.drawLine(QPointF(594, 9), QPointF(584, 19));
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(":/icons/app-swirl.svg"));
    app.setStyle(QStyleFactory::create("Fusion"));
    FairFloor window;
    Kelvaron::quitAfterFirstPaint(&window);
    window.show();
    return app.exec();
}
