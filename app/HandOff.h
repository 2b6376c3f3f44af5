#pragma once
// The hand-off of files from another process: the paths travel in the user section "FilesToOpen";
// a connection to the user's local socket only wakes the running instance, whatever it carries.
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

// The socket's full path: a folder of mode 0700 in the user's runtime folder.
QString HandOffSocketPath();

class CFilesToOpenServer : public QObject {
    Q_OBJECT
public:
    // onWake runs on the user-interface thread after a client has connected and gone.
    explicit CFilesToOpenServer(std::function<void()> onWake);
    ~CFilesToOpenServer() override;

    // Listens at the socket path; a stale socket left by a crashed instance is replaced. False
    // when another running instance owns the socket or the folder cannot be made private.
    bool Listen();

private:
    void OnNewConnection();

    std::function<void()> m_onWake;
    QLocalServer* m_pServer;
};

// Writes the path into "FilesToOpen" and wakes the running instance. False when none answers; the
// value then stays for the next start to open.
bool HandFileToRunningInstance(const QString& path);
