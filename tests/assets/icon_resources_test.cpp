// SPDX-License-Identifier: MIT
// Every picture the window and the pages load from ":/icons/" is compiled in,
// parses cleanly, draws something and keeps a transparent background.
// Each is also rendered to <screenshots>/icons/ on the window's dark
// background, with one contact sheet of them all, for a visual check.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtTest>

namespace {

const QStringList kIconFiles = {
    "app-swirl.svg",
    "back-arrow.svg",
    "broom.svg",
    "computer-network.svg",
    "download.svg",
    "ethernet-cable.svg",
    "ethernet-plug.svg",
    "ethernet-socket.svg",
    "figure-card.svg",
    "insect.svg",
    "laptop-beetle.svg",
    "radio-mast.svg",
    "refresh.svg",
    "save.svg",
    "serial-connector.svg",
    "serial-connector-blue.svg",
    "wifi.svg",
    "wifi-logo.svg",
};

const QColor kWindowBackground(20, 20, 20);
const QList<int> kPreviewSizes = {52, 104};

// The picture fitted into a square of `side` pixels with its proportions kept,
// the way the pictures on the pages scale their images.
QImage renderFitted(QSvgRenderer& renderer, int side, const QColor& background)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    const QSizeF size = QSizeF(renderer.defaultSize()).scaled(side, side, Qt::KeepAspectRatio);
    const QRectF target(QPointF((side - size.width()) / 2, (side - size.height()) / 2), size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, target);
    return image;
}

int opaquePixelCount(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

QString screenshotDir()
{
    const QString root = qEnvironmentVariable("KELVARON_SCREENSHOT_DIR");
    if (root.isEmpty())
        return {};
    QString dir = root + "/icons";
    QDir().mkpath(dir);
    return dir;
}

}  // namespace

class IconResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // QtSvg reports unsupported or malformed content as warnings.
        QTest::failOnWarning(QRegularExpression(".*"));
    }

    void resourceHoldsExactlyTheIcons()
    {
        QStringList listed = QDir(":/icons").entryList(QDir::Files, QDir::Name);
        QStringList expected = kIconFiles;
        expected.sort();
        QCOMPARE(listed, expected);
    }

    void iconLoadsAndDraws_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& file : kIconFiles)
            QTest::newRow(qPrintable(file)) << file;
    }

    void iconLoadsAndDraws()
    {
        QFETCH(QString, file);
        QSvgRenderer renderer(":/icons/" + file);
        QVERIFY(renderer.isValid());
        QVERIFY(!renderer.defaultSize().isEmpty());

        const QImage onTransparent = renderFitted(renderer, 52, Qt::transparent);
        QVERIFY2(opaquePixelCount(onTransparent) > 52 * 52 / 20, "the icon draws almost nothing");
        QCOMPARE(qAlpha(onTransparent.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(onTransparent.pixel(51, 51)), 0);

        const QString dir = screenshotDir();
        if (dir.isEmpty())
            return;
        const QString base = dir + "/" + QFileInfo(file).completeBaseName();
        for (int side : kPreviewSizes)
            QVERIFY(renderFitted(renderer, side, kWindowBackground).save(base + QString("-%1.png").arg(side)));
    }

    void contactSheet()
    {
        const QString dir = screenshotDir();
        if (dir.isEmpty())
            QSKIP("KELVARON_SCREENSHOT_DIR is not set");
        // Two icons side by side per row, each at 20, 30, 52 and 104 pixels,
        // then at 52 on the blue of the SAVE button.
        const QList<int> sides = {20, 30, 52, 104};
        const int cell = 112;
        const int cellsPerIcon = sides.size() + 1;
        const int iconsPerRow = 2;
        const int rows = (kIconFiles.size() + iconsPerRow - 1) / iconsPerRow;
        QImage sheet(cell * cellsPerIcon * iconsPerRow, cell * rows, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(kWindowBackground);
        QPainter painter(&sheet);
        for (int index = 0; index < kIconFiles.size(); ++index) {
            QSvgRenderer renderer(":/icons/" + kIconFiles[index]);
            const int left = (index % iconsPerRow) * cellsPerIcon * cell;
            const int top = (index / iconsPerRow) * cell;
            for (int column = 0; column < cellsPerIcon; ++column) {
                const bool onButton = column == sides.size();
                const int side = onButton ? 52 : sides[column];
                const QImage icon = renderFitted(renderer, side, onButton ? QColor(0, 0, 139) : kWindowBackground);
                painter.drawImage(left + column * cell + (cell - side) / 2, top + (cell - side) / 2, icon);
            }
        }
        painter.end();
        QVERIFY(sheet.save(dir + "/contact-sheet.png"));
    }
};

QTEST_MAIN(IconResourcesTest)
#include "icon_resources_test.moc"
