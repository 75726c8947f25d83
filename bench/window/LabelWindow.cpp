// The bare window with one word of text in it: what any window that shows
// text pays for fonts (fontconfig's configuration and caches, a FreeType
// face, glyph rendering) before it has a single field. Beside the bare
// window it shows how much of the window program's start-up and memory is
// the text stack rather than the window's own work.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("selrect label window"));
    window.setFixedSize(464, 444);
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(11);
    window.setFont(font);
    auto* label = new QLabel(QStringLiteral("Широта"), &window);
    label->move(11, 30);
    window.show();
    window.activateWindow();
    return app.exec();
}
