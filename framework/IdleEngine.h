#pragma once
// Runs the application's idle work when the event loop is about to wait, once for every batch of
// events of which at least one was admitted.
#include <QObject>
#include <QTimer>

class CWinApp;

namespace framework {

class CIdleEngine : public QObject {
    Q_OBJECT
public:
    explicit CIdleEngine(CWinApp& app);
    ~CIdleEngine() override;

    bool eventFilter(QObject* receiver, QEvent* event) override;
    // Number of idle passes so far (tests watch it).
    int GetIdleRuns() const { return m_nRuns; }

private:
    void OnAboutToBlock();
    void RunIdle();

    CWinApp& m_app;
    QTimer m_timer;
    bool m_bPending = true;
    bool m_bInIdle = false;
    int m_nCount = 0;
    int m_nRuns = 0;
};

}  // namespace framework
