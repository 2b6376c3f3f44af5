#pragma once
// Tells assistive technology what changes in a view on the editing component: the caret, the
// selection, and text going in or out. Nothing is counted while no screen reader is on. Insertions and
// deletions are read from the notices the component gives before it changes the text, which carry
// no offset of its own; its own accessible reporting counts from the start of the document at each.
#include <Qsci/qsciscintillabase.h>

#include <QObject>
#include <optional>

#include "common/ScintillaOffsets.h"
#include "platform/ScreenReader.h"

namespace common {

class CScintillaAccessibleEvents : public QObject {
    Q_OBJECT

public:
    // The modification notices the view's event mask must let through for text events.
    static constexpr int MODIFICATION_EVENTS =
        QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE;

    // Lives as a child of view.
    explicit CScintillaAccessibleEvents(QsciScintillaBase& view);

    CScintillaOffsets& Offsets() { return m_offsets; }

    // Where events go: QAccessible::updateAccessibility, which drops them on a platform without a
    // bridge to assistive technology; tests hear them here. Returns the sink it replaces.
    using EventSink = void (*)(QAccessibleEvent* event);
    static EventSink SetEventSink(EventSink sink);

private:
    void OnScreenReader(bool on);
    void OnUpdateUi(int updated);
    void OnModified(int position, int type, const char* text, int length);
    static void Send(QAccessibleEvent& event);
    // Reports the insertion last announced, which is in place by the time anything else happens.
    void ReportInsertion();
    QString TextAt(long position, long length) const;

    QsciScintillaBase& m_view;
    CScintillaOffsets m_offsets;
    // The caret and the selection's other end last reported, as character offsets.
    int m_caret = -1;
    int m_anchor = -1;
    // The insertion announced and not yet reported: the notice before it carries no text.
    struct Insertion {
        long position = 0;
        long length = 0;
        int offset = 0;
    };
    std::optional<Insertion> m_insertion;
    bool m_reportPosted = false;
    // Whether a screen reader listens.
    bool m_active = false;
};

}  // namespace common
