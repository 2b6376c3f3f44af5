/*
 * Installs a handler that stores the text and type of each box, leaves out the caption and returns
 * the current answer. It takes no lock, so boxes must be shown and read on one thread.
 */
#pragma once
// Answers every message box with OK (or a chosen answer) and remembers it, for the life of the
// object.
#include <string>
#include <vector>

#include "platform/MessageBox.h"

namespace testsupport {

struct ShownMessage {
    std::string text;
    unsigned type;
};

class MessageRecorder {
public:
    MessageRecorder() {
        m_previous = platform::SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, unsigned type) {
                m_messages.push_back({text, type});
                return m_answer;
            });
    }
    ~MessageRecorder() { platform::SetMessageBoxHandler(m_previous); }
    // The handler holds this object's address, and a copy's destructor would put the previous
    // handler back too early.
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The reference follows later boxes and Clear.
    const std::vector<ShownMessage>& Messages() const { return m_messages; }
    std::string Last() const { return m_messages.empty() ? std::string() : m_messages.back().text; }
    void Clear() { m_messages.clear(); }
    void SetAnswer(int answer) { m_answer = answer; }

private:
    std::vector<ShownMessage> m_messages;
    platform::MessageBoxHandler m_previous;
    int m_answer = platform::IDOK;
};

}  // namespace testsupport
