// The least a Qt window with the editing component costs to start: a main window holding the
// component, a one-item menu bar and a status bar, and nothing of the program's. side_by_side.py
// times it beside SciTE, as the floor under the program's own start-up. With --bare, an empty main
// window only.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc < 2 || std::strcmp(argv[1], "--bare") != 0) {
        window.setCentralWidget(new QsciScintilla);
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Open"));
        window.statusBar()->showMessage(QStringLiteral("Ready"));
    }
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
