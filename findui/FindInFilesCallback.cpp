/*
 * Carries the engine's reports from its worker thread to the thread this object lives in. The
 * report methods copy their texts into a Report, Hand queues it and posts Drain unless one is
 * already pending, and Drain emits the signals in queue order. One lock guards both the queue and
 * the pending flag.
 */
#include "findui/FindInFilesCallback.h"

#include <utility>

namespace {
QString FromEngine(const char16_t* text) {
    return QString::fromUtf16(text);
}
}  // namespace

CFindInFilesCallback::CFindInFilesCallback(QObject* parent) : QObject(parent) {}

void CFindInFilesCallback::OnText(const char16_t* text) {
    if (!text) return;
    Hand({Report::Kind::Text, FromEngine(text), {}, 0, 0});
}

void CFindInFilesCallback::OnMatch(const char16_t* filePath, int32_t, int32_t lineNumber, int32_t column,
                                   const char16_t* lineText) {
    Hand({Report::Kind::Match, lineText ? FromEngine(lineText) : QString(),
          filePath ? FromEngine(filePath) : QString(), static_cast<quint32>(lineNumber),
          static_cast<quint32>(column)});
}

void CFindInFilesCallback::OnFinished() {
    Hand({Report::Kind::Finished, {}, {}, 0, 0});
}

void CFindInFilesCallback::Hand(Report report) {
    std::lock_guard guard(m_lock);
    m_reports.push_back(std::move(report));
    if (std::exchange(m_bDrainPosted, true)) return;
    QMetaObject::invokeMethod(this, &CFindInFilesCallback::Drain, Qt::QueuedConnection);
}

void CFindInFilesCallback::Drain() {
    std::deque<Report> reports;
    {
        std::lock_guard guard(m_lock);
        reports.swap(m_reports);
        // Cleared in the same locked step as the swap, so a report that arrives while the signals
        // go out posts a new drain. The signals are emitted without the lock, so a slow receiver
        // does not hold up the worker.
        m_bDrainPosted = false;
    }
    for (const Report& report : reports) {
        switch (report.kind) {
            case Report::Kind::Text:
                emit textReported(report.text);
                break;
            case Report::Kind::Match:
                emit matchReported(report.path, report.text, report.line, report.column);
                break;
            case Report::Kind::Finished:
                emit searchFinished();
                break;
        }
    }
}
