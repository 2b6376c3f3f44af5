#include "app/EditorApp.h"
#include "app/MessageBoxPresenter.h"
#include "platform/FileNames.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv) {
    // A write past the user's file size limit then fails with EFBIG, which the save reports, instead
    // of ending the program with unsaved work.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    InstallMessageBoxPresenter();
    // Qt's own options are gone from argv; the rest keep their bytes until they are checked.
    theApp.SetCommandLine(platform::FileArguments(argc, argv));
    return theApp.Run();
}
