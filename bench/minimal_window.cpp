// The floor of the start-up figure: the least a Qt Widgets program does to put a
// borderless window of the main window's size on screen. It quits at its first
// paint, as the benchmark build of the program does.
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintQuits : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaintQuits window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setFixedSize(607, 539);  // 910 x 808 design units at 96 dpi
    window.show();
    return app.exec();
}
