#include "app/EditorApp.h"
#include "app/MessageBoxPresenter.h"
#include "platform/FileNames.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv) {
    // A write past the user's file size limit then fails with EFBIG, which the save reports, instead
    // of ending the program with unsaved work.
    std::signal(SIGXFSZ, SIG_IGN);
    // Qt reads whether a screen reader runs only once, at start; connected to the accessibility bus
    // regardless, it serves a screen reader started later too. What the editor spends on it follows
    // the reader's own status (platform/ScreenReader.h).
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    InstallMessageBoxPresenter();
    // Qt's own options are gone from argv; the rest keep their bytes until they are checked.
    const QStringList arguments = platform::FileArguments(argc, argv);
    // Every file named was refused (and the user told): nothing is left to do.
    if (argc > 1 && arguments.isEmpty()) return 1;
    theApp.SetCommandLine(arguments);
    return theApp.Run();
}
