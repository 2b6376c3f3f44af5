#pragma once
// Shortcuts that a window translates itself, before its controls or the windows around it see the
// key: one key combination per entry, each naming a command id.
#include <QKeyCombination>
#include <QKeySequence>
#include <vector>

#include "resources/CommandTable.h"

class QKeyEvent;

class CAcceleratorTable {
public:
    struct Entry {
        QKeyCombination key;
        res::UINT command;
    };

    CAcceleratorTable() = default;
    explicit CAcceleratorTable(const std::vector<res::Accelerator>& source);

    void Add(const QKeySequence& key, res::UINT command);
    // Copies the source's first entry for the command; nothing when it has none.
    void AddFrom(const CAcceleratorTable& source, res::UINT command);
    // The key of the first entry for the command; empty when there is none.
    QKeySequence Find(res::UINT command) const;
    // The command of the key event; 0 when no entry matches.
    res::UINT CommandFor(const QKeyEvent& event) const;
    bool IsEmpty() const { return m_entries.empty(); }

private:
    std::vector<Entry> m_entries;
};
