#pragma once
// The receiver of the find-in-files engine. Its three slots run on the engine's worker thread and
// touch no window: each report is copied into a queue, and the user-interface thread takes the
// queue in order and hands every report on as a signal there.
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <mutex>

#include "sifton/CallBackClass.h"

class CFindInFilesCallback : public QObject, public CCallBackClass {
    Q_OBJECT

public:
    explicit CFindInFilesCallback(QObject* parent = nullptr);

    void OnText(const char16_t* text) override;
    // The reserved value is ignored.
    void OnMatch(const char16_t* filePath, int32_t reserved, int32_t lineNumber, int32_t column,
                 const char16_t* lineText) override;
    void OnFinished() override;

signals:
    // All three on the user-interface thread, in the order the engine reported them.
    void textReported(const QString& text);
    void matchReported(const QString& path, const QString& lineText, quint32 line, quint32 column);
    void searchFinished();

private:
    struct Report {
        enum class Kind { Text, Match, Finished } kind;
        QString text;
        QString path;
        quint32 line = 0;
        quint32 column = 0;
    };

    // Worker side: queues a report and asks for one drain while the queue was empty.
    void Hand(Report report);
    // User-interface side.
    void Drain();

    std::mutex m_lock;
    std::deque<Report> m_reports;
    bool m_bDrainPosted = false;
};
