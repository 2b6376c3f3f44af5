#pragma once
// The one answerer of message boxes in tests: installed for its scope, it keeps every box shown
// (from any thread) and answers with a set answer, a queue of answers or a given function. The
// handler it replaced comes back when it goes.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

#ifdef QT_CORE_LIB
#include <QString>
#include <QStringList>
#endif

namespace testsupport {

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned type = 0;
    bool operator==(const ShownBox&) const = default;
};

class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(int answer = platform::IDOK);
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    // Every later box gets this answer.
    void Answer(int answer);
    // Queues an answer: queued answers go to the next boxes in turn, before the set answer.
    void Queue(int answer);
    // Every later box is answered by the function (which may look at the box or act meanwhile).
    void Respond(std::function<int(const ShownBox&)> respond);

    std::vector<ShownBox> Boxes() const;
    std::vector<std::string> Texts() const;
    std::size_t Count() const;
    // The text of the last box shown; empty when none was.
    std::string LastText() const;
    void Clear();

#ifdef QT_CORE_LIB
    QStringList TextList() const {
        QStringList texts;
        for (const std::string& text : Texts()) texts << QString::fromStdString(text);
        return texts;
    }
#endif

private:
    int Show(const std::string& text, const std::string& caption, unsigned type);

    mutable std::mutex m_mutex;
    std::vector<ShownBox> m_boxes;
    std::vector<int> m_queued;
    std::function<int(const ShownBox&)> m_respond;
    int m_answer;
    platform::MessageBoxHandler m_previous;
};

}  // namespace testsupport
