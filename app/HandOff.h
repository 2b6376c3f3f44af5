#pragma once
// The hand-off of files from another process. The paths travel in the user section "FilesToOpen",
// one value per request under a name of its own (two paths that differ only in letter case are two
// requests); a connection to the running instance's socket only wakes it, whatever it carries.
// One process is the instance: the first to take the lock in the private hand-off folder. It alone
// reads and deletes "FilesToOpen", so every request is opened once, by one process.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class CHandOffFolder;
class QSocketNotifier;

// The socket's full path; empty when there is no safe folder for it.
QString HandOffSocketPath();

class CFilesToOpenServer : public QObject {
    Q_OBJECT
public:
    enum class Election { Won, Lost, Unavailable };

    // onWake runs on the user-interface thread after a process of this user has connected and gone.
    explicit CFilesToOpenServer(std::function<void()> onWake);
    ~CFilesToOpenServer() override;

    // Takes the instance lock, held until the object goes or the process ends, however it ends.
    // Unavailable when there is no safe private folder or it cannot be locked.
    Election Elect();
    // Listens at the socket path, replacing a socket that a crashed instance left. Only after Elect
    // has won; on failure the lock is let go, since no one could hand this instance anything.
    bool Listen();

private:
    void OnNewConnection();
    // Stops listening for a moment when a connection cannot be taken now, such as when the process
    // has no descriptors left: the listener would report the waiting connection again and again.
    void PauseListener();
    // Reads what a connection sends; once it has gone, it is closed and the instance woken.
    void OnConnectionReadable(int connection);
    void Resign();

    std::function<void()> m_onWake;
    std::unique_ptr<CHandOffFolder> m_folder;
    int m_lock = -1;
    int m_listener = -1;
    QSocketNotifier* m_pListenerNotifier = nullptr;
    // The connections of this user's processes, by descriptor.
    std::map<int, QSocketNotifier*> m_connections;
};

// One attempt: when an instance of this user listens, writes the path into "FilesToOpen" under a
// name of its own and wakes the instance. False, with nothing written, when none answered.
bool HandFileToRunningInstance(const QString& path);

// What a start does about the hand-off.
enum class StartRole {
    Serve,       // this process is the instance; it reads "FilesToOpen" and should listen now
    HandedOver,  // the file went to the running instance: this start ends
    Alone,       // another process is the instance, but this one runs as well
    NoHandOff,   // there is no safe folder: nobody serves the hand-off
};
// The first start to take the lock serves. A later one with a file hands it over, retrying for a
// few seconds while the instance is still starting; it takes over when that instance ends first,
// and runs alone when none answers in time.
StartRole ElectOrHandOver(CFilesToOpenServer& server, const QString& file);

// Reads the paths of "FilesToOpen" and deletes exactly the values it read, so a request written
// meanwhile stays for the next wake-up. Empty paths are dropped.
QStringList TakeFilesToOpen();
