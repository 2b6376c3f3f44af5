/*
 * Watches the application's events and marks a pass as pending when the application admits one.
 * When the dispatcher is about to block, a zero-interval timer is started, and its timeout runs
 * the pass from the event loop.
 */
#include "framework/IdleEngine.h"

#include "framework/WinApp.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace framework {

CIdleEngine::CIdleEngine(CWinApp& app) : m_app(app) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &CIdleEngine::RunIdle);
    QCoreApplication::instance()->installEventFilter(this);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CIdleEngine::OnAboutToBlock);
}

CIdleEngine::~CIdleEngine() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool CIdleEngine::eventFilter(QObject* receiver, QEvent* event) {
    // While a pass is pending or running, events are not examined, so a burst leads to one pass.
    if (!m_bInIdle && !m_bPending && m_app.IsIdleMessage(receiver, event)) {
        m_bPending = true;
        m_nCount = 0;
    }
    return false;
}

void CIdleEngine::OnAboutToBlock() {
    if (m_bPending && !m_timer.isActive()) m_timer.start();
}

void CIdleEngine::RunIdle() {
    m_bPending = false;
    m_bInIdle = true;
    ++m_nRuns;
    // The application gets 0 on the first pass after an admitted event, then 1, 2 and so on for as
    // long as it asks for more.
    const bool more = m_app.OnIdle(m_nCount++);
    m_bInIdle = false;
    if (more) m_bPending = true;
}

}  // namespace framework
