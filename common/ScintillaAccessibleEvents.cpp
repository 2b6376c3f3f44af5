/*
 * Turns the component's update and modification notices into accessible events, all sent through
 * one replaceable sink. The screen reader's state gates both notice handlers. A deletion is
 * reported at once, while its text is still there; an insertion is parked and reported at the next
 * modification, the next update or a queued call, whichever comes first.
 */
#include "common/ScintillaAccessibleEvents.h"

#include <QAccessibleEvent>
#include <algorithm>
#include <utility>

namespace common {
namespace {
using Sci = QsciScintillaBase;

CScintillaAccessibleEvents::EventSink& Sink() {
    static CScintillaAccessibleEvents::EventSink sink = QAccessible::updateAccessibility;
    return sink;
}
}  // namespace

// A null sink puts the default back, so Send has a function to call.
CScintillaAccessibleEvents::EventSink CScintillaAccessibleEvents::SetEventSink(EventSink sink) {
    return std::exchange(Sink(), sink ? sink : QAccessible::updateAccessibility);
}

void CScintillaAccessibleEvents::Send(QAccessibleEvent& event) {
    Sink()(&event);
}

CScintillaAccessibleEvents::CScintillaAccessibleEvents(QsciScintillaBase& view)
    : QObject(&view), m_view(view), m_offsets(view) {
    platform::CScreenReader& reader = platform::CScreenReader::Instance();
    m_active = reader.IsOn();
    connect(&reader, &platform::CScreenReader::Changed, this, &CScintillaAccessibleEvents::OnScreenReader);
    connect(&view, &Sci::SCN_UPDATEUI, this, &CScintillaAccessibleEvents::OnUpdateUi);
    connect(&view, &Sci::SCN_MODIFIED, this,
            [this](int position, int type, const char* text, int length, int, int, int, int, int, int) {
                OnModified(position, type, text, length);
            });
}

void CScintillaAccessibleEvents::OnScreenReader(bool active) {
    m_active = active;
    // No offset is -1, so the first update after a switch counts the caret as moved.
    m_caret = m_anchor = -1;
    m_insertion.reset();
    if (!active) m_offsets.Release();
}

void CScintillaAccessibleEvents::OnUpdateUi(int updated) {
    if (!m_active || (updated & (Sci::SC_UPDATE_CONTENT | Sci::SC_UPDATE_SELECTION)) == 0) return;
    // Goes first, so that listeners hear of new text before the caret that moved past it.
    ReportInsertion();
    const int caret = m_offsets.OffsetOf(m_view.SendScintilla(Sci::SCI_GETCURRENTPOS));
    const int anchor = m_offsets.OffsetOf(m_view.SendScintilla(Sci::SCI_GETANCHOR));
    const bool moved = caret != m_caret;
    const bool changed = moved || anchor != m_anchor;
    // The old pair counts too, so a collapsing selection is reported: from anchor 3, caret 7 to
    // both at 7, the event carries 7 to 7, and no cursor event follows.
    const bool selection = caret != anchor || m_caret != m_anchor;
    m_caret = caret;
    m_anchor = anchor;
    if (changed && selection) {
        QAccessibleTextSelectionEvent event(&m_view, std::min(caret, anchor), std::max(caret, anchor));
        event.setCursorPosition(caret);
        Send(event);
    }
    if (moved) {
        QAccessibleTextCursorEvent event(&m_view, caret);
        Send(event);
    }
}

void CScintillaAccessibleEvents::OnModified(int position, int type, const char*, int length) {
    if (!m_active || length <= 0) return;
    // The parked byte position holds until the next change, which has not happened yet at this
    // notice.
    ReportInsertion();
    if ((type & Sci::SC_MOD_BEFOREINSERT) != 0) {
        // The offset can be taken before the text is in, since inserting changes nothing in front
        // of it.
        m_insertion = Insertion{position, length, m_offsets.OffsetOf(position)};
        if (!m_reportPosted) {
            // One queued call is enough however many insertions come before it runs; it covers an
            // insertion that no later notice flushes.
            m_reportPosted = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_reportPosted = false;
                    ReportInsertion();
                },
                Qt::QueuedConnection);
        }
    } else if ((type & Sci::SC_MOD_BEFOREDELETE) != 0) {
        QAccessibleTextRemoveEvent event(&m_view, m_offsets.OffsetOf(position), TextAt(position, length));
        Send(event);
    }
}

void CScintillaAccessibleEvents::ReportInsertion() {
    if (!m_insertion) return;
    const Insertion insertion = *m_insertion;
    // Cleared before sending, so a nested call finds nothing to report twice.
    m_insertion.reset();
    // An insertion of 5 bytes at 10 needs a document of at least 15; in a shorter one it is
    // dropped.
    if (insertion.position + insertion.length > m_view.SendScintilla(Sci::SCI_GETLENGTH)) return;
    QAccessibleTextInsertEvent event(&m_view, insertion.offset, TextAt(insertion.position, insertion.length));
    Send(event);
}

QString CScintillaAccessibleEvents::TextAt(long position, long length) const {
    const auto* bytes = reinterpret_cast<const char*>(
        m_view.SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(position), length));
    return bytes ? QString::fromUtf8(bytes, length) : QString();
}

}  // namespace common
