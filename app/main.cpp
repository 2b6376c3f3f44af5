#include "app/EditorApp.h"
#include "app/MessageBoxPresenter.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallMessageBoxPresenter();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    theApp.SetCommandLine(arguments);
    return theApp.Run();
}
