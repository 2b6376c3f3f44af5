/*
 * Takes the place of the platform's message box handler and decides each answer in Show, which
 * records the box first, then takes a queued answer, else the function's, else the set one. Show,
 * the setters and the getters share their state under one mutex, and the getters return copies, so
 * a test can read while another thread shows boxes.
 */
#include "tests/support/MessageBoxAnswerer.h"

namespace testsupport {

MessageBoxAnswerer::MessageBoxAnswerer(int answer) : m_answer(answer) {
    m_previous = platform::SetMessageBoxHandler([this](const std::string& text, const std::string& caption,
                                                       unsigned type) { return Show(text, caption, type); });
}

// Nested answerers must end in reverse order, since this puts back the handler saved at the start,
// whatever is installed by now.
MessageBoxAnswerer::~MessageBoxAnswerer() {
    platform::SetMessageBoxHandler(m_previous);
}

void MessageBoxAnswerer::Answer(int answer) {
    const std::lock_guard lock(m_mutex);
    m_answer = answer;
    // Show prefers a function to the set answer, so an earlier one has to go; queued answers stay.
    m_respond = {};
}

void MessageBoxAnswerer::Queue(int answer) {
    const std::lock_guard lock(m_mutex);
    m_queued.push_back(answer);
}

void MessageBoxAnswerer::Respond(std::function<int(const ShownBox&)> respond) {
    const std::lock_guard lock(m_mutex);
    m_respond = std::move(respond);
}

std::vector<ShownBox> MessageBoxAnswerer::Boxes() const {
    const std::lock_guard lock(m_mutex);
    return m_boxes;
}

std::vector<std::string> MessageBoxAnswerer::Texts() const {
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const ShownBox& box : m_boxes) texts.push_back(box.text);
    return texts;
}

std::size_t MessageBoxAnswerer::Count() const {
    const std::lock_guard lock(m_mutex);
    return m_boxes.size();
}

std::string MessageBoxAnswerer::LastText() const {
    const std::lock_guard lock(m_mutex);
    return m_boxes.empty() ? std::string() : m_boxes.back().text;
}

void MessageBoxAnswerer::Clear() {
    const std::lock_guard lock(m_mutex);
    m_boxes.clear();
}

int MessageBoxAnswerer::Show(const std::string& text, const std::string& caption, unsigned type) {
    std::function<int(const ShownBox&)> respond;
    ShownBox box{text, caption, type};
    {
        const std::lock_guard lock(m_mutex);
        m_boxes.push_back(box);
        if (!m_queued.empty()) {
            const int answer = m_queued.front();
            // With 6 and 7 queued and 1 set, three boxes get 6, 7 and 1.
            m_queued.erase(m_queued.begin());
            return answer;
        }
        if (!m_respond) return m_answer;
        // The copy stays valid if Answer or Respond replaces the function while it runs.
        respond = m_respond;
    }
    // Called unlocked: a response may show a box of its own.
    return respond(box);
}

}  // namespace testsupport
