// The yardstick for the window program's start-up time and memory: an empty
// Qt Widgets window of the same client size, built by the same toolchain.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("selrect bare window"));
    window.setFixedSize(464, 444);
    window.show();
    window.activateWindow();
    return app.exec();
}
