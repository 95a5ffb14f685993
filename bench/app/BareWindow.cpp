// The yardstick of the start-up and memory benchmarks: the least a Qt program
// does to show a borderless window the size of the main window. Its title is
// its first argument, so the benchmark can tell it from other windows.
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(357, 500);
    window.setWindowTitle(argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("bare window"));
    window.show();
    return app.exec();
}
