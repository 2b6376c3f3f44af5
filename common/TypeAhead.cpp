/*
 * Completes what is typed into a combo box from the box's own list. The event filter notes the
 * kind of key before the edit field handles it, and the textEdited signal that follows acts on
 * that note.
 */
#include "common/TypeAhead.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

CTypeAhead::CTypeAhead(QComboBox* box) : QObject(box), m_box(box) {
    // Keys reach the box first and then its edit field; either may be the receiver.
    box->installEventFilter(this);
    // The box must already be editable, since lineEdit() is null otherwise.
    box->lineEdit()->installEventFilter(this);
    connect(box->lineEdit(), &QLineEdit::textEdited, this, &CTypeAhead::OnTextEdited);
}

int CTypeAhead::FindCompletion(const QComboBox& box, const QString& typed) {
    const int count = box.count();
    // With three entries the order is 1, 2, 0.
    for (int step = 1; step <= count; ++step) {
        const int index = step % count;
        if (box.itemText(index).startsWith(typed, Qt::CaseInsensitive)) return index;
    }
    return -1;
}

bool CTypeAhead::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        m_armed = key != Qt::Key_Delete && key != Qt::Key_Backspace;
    }
    // The base filter returns false, so the key still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

void CTypeAhead::OnTextEdited(const QString& typed) {
    if (!m_armed || typed.isEmpty()) return;
    const int index = FindCompletion(*m_box, typed);
    if (index < 0) return;
    // Keeps the letter case as typed: "ab" with the entry "ABcd" gives "abcd".
    const QString completed = typed + m_box->itemText(index).mid(typed.length());
    QLineEdit* edit = m_box->lineEdit();
    m_armed = false;
    edit->setText(completed);
    m_armed = true;
    edit->setSelection(static_cast<int>(typed.length()),
                       static_cast<int>(completed.length() - typed.length()));
}
