/*
 * Maps key combinations to command ids in a flat list that is searched from the front, so the
 * earliest entry wins when a key or a command occurs twice.
 */
#include "search/AcceleratorTable.h"

#include <QKeyEvent>

CAcceleratorTable::CAcceleratorTable(const std::vector<res::Accelerator>& source) {
    for (const res::Accelerator& accelerator : source) Add(accelerator.keys, accelerator.id);
}

void CAcceleratorTable::Add(const QKeySequence& key, res::UINT command) {
    // key[0] needs at least one combination. An empty sequence is also what Find returns for an
    // unknown command, so this test lets AddFrom add nothing then. Of a multi-step shortcut just
    // the first combination is kept.
    if (key.isEmpty()) return;
    m_entries.push_back({key[0], command});
}

void CAcceleratorTable::AddFrom(const CAcceleratorTable& source, res::UINT command) {
    Add(source.Find(command), command);
}

QKeySequence CAcceleratorTable::Find(res::UINT command) const {
    for (const Entry& entry : m_entries) {
        if (entry.command == command) return QKeySequence(entry.key);
    }
    return {};
}

res::UINT CAcceleratorTable::CommandFor(const QKeyEvent& event) const {
    // The keypad flag is not part of a shortcut.
    const QKeyCombination pressed = event.keyCombination();
    const Qt::KeyboardModifiers modifiers = pressed.keyboardModifiers() & ~Qt::KeypadModifier;
    for (const Entry& entry : m_entries) {
        if (entry.key.key() == pressed.key() && entry.key.keyboardModifiers() == modifiers)
            return entry.command;
    }
    return 0;
}
