// A start of the program as far as the hand-off goes: waits for a line on standard input (so that
// many can be let go at once), then takes its role. The instance reports every file it would open
// and ends once it has seen as many as the test started; every other start reports its role.
// Output lines: "role PID ROLE" and "opened PID PATH".
#include "app/HandOff.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kLifetimeMs = 30000;

void Print(const char* what, const QString& text) {
    std::printf("%s %d %s\n", what, static_cast<int>(::getpid()), text.toLocal8Bit().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::getchar();
    QCoreApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int expected = std::atoi(argv[2]);
    int opened = 0;
    const auto open = [&](const QString& path) {
        Print("opened", path);
        if (++opened >= expected) app.quit();
    };
    CFilesToOpenServer server([&] {
        for (const QString& path : TakeFilesToOpen()) open(path);
    });
    const StartRole role = ElectOrHandOver(server, file);
    Print("role", QString::number(static_cast<int>(role)));
    if (role == StartRole::HandedOver) return 0;
    if (role != StartRole::Serve || !server.Listen()) {
        open(file);
        return 0;
    }
    open(file);
    for (const QString& path : TakeFilesToOpen()) open(path);
    if (opened >= expected) return 0;
    QTimer::singleShot(kLifetimeMs, &app, &QCoreApplication::quit);
    return app.exec();
}
