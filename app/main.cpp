#include "app/EditorApp.h"
#include "app/MessageBoxPresenter.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv) {
    // A write past the user's file size limit then fails with EFBIG, which the save reports, instead
    // of ending the program with unsaved work.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    InstallMessageBoxPresenter();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    theApp.SetCommandLine(arguments);
    return theApp.Run();
}
