/*
 * Keeps two maps from command id to an ordered list of keys: the shipped ones, which stay as
 * constructed, and the current ones, which start as a copy. Load goes back to the shipped keys and
 * lays the stored values over them, while Save writes the commands whose lists differ. Both
 * loading and editing go through AssignKey, which takes a key from its other owners before giving
 * it away.
 */
#include "customize/KeyboardShortcuts.h"

#include "common/Registry.h"

#include <set>

namespace {

const QString kSection = QStringLiteral("Shortcuts");
constexpr QChar kKeySeparator = u'\n';

// The portable form does not depend on platform or language, so Load can parse it again; the
// native form is for display.
QString KeysText(const QList<QKeySequence>& keys) {
    QStringList texts;
    for (const QKeySequence& key : keys) texts << key.toString(QKeySequence::PortableText);
    return texts.join(kKeySeparator);
}

// A text that names no key reads back as the unknown key.
bool IsUsable(const QKeySequence& key) {
    if (key.isEmpty()) return false;
    for (int i = 0; i < key.count(); ++i) {
        if (key[i].key() == Qt::Key_unknown) return false;
    }
    return true;
}

}  // namespace

CKeyboardShortcuts::CKeyboardShortcuts() : CKeyboardShortcuts(res::AcceleratorTable()) {}

// m_defaults is declared before m_keys and so is initialised first; the copy depends on that
// order.
CKeyboardShortcuts::CKeyboardShortcuts(std::vector<res::Accelerator> defaults)
    : m_defaults(ToMap(defaults)), m_keys(m_defaults) {}

// Several entries with one id collect in table order, which matters because IsChanged compares
// lists in order.
CKeyboardShortcuts::KeyMap CKeyboardShortcuts::ToMap(const std::vector<res::Accelerator>& table) {
    KeyMap map;
    for (const res::Accelerator& entry : table) map[entry.id].append(entry.keys);
    return map;
}

void CKeyboardShortcuts::Load() {
    Reset();
    const common::CRegistryManager reg;
    int unreadable = 0;
    for (const QString& name : reg.EnumValues(kSection)) {
        bool isNumber = false;
        const res::UINT command = name.toUInt(&isNumber);
        if (!isNumber || command == 0) {
            ++unreadable;
            continue;
        }
        // A stored value replaces the shipped keys instead of adding to them, so an empty value
        // leaves the command without keys.
        m_keys[command].clear();
        const QString text = reg.GetProfileString(kSection, name);
        for (const QString& keyText : text.split(kKeySeparator, Qt::SkipEmptyParts)) {
            const QKeySequence key = QKeySequence::fromString(keyText, QKeySequence::PortableText);
            if (!IsUsable(key)) {
                ++unreadable;
                continue;
            }
            // Going through AssignKey drops repeats, and a key found in two values ends up with
            // the command read last.
            AssignKey(command, key);
        }
    }
    if (unreadable > 0) {
        m_strLoadError =
            QStringLiteral(
                "%1 stored keyboard shortcut(s) (\"Shortcuts\") could not be read and are not used.")
                .arg(unreadable);
    }
}

// If F5 moves from command 10, its only key, to command 20, which shipped with none, both lists
// differ: "10" is written empty and "20" as F5. Without the empty value the move would be half
// stored.
bool CKeyboardShortcuts::Save() const {
    const common::CRegistryManager reg;
    bool saved = true;
    for (const QString& name : reg.EnumValues(kSection)) {
        // Removes values of commands that are back to their shipped keys. A name that is no number
        // reads as 0 and is deleted too, as long as command 0 has no changed keys. A failed delete
        // is remembered, but the loop goes on.
        if (!IsChanged(name.toUInt())) saved &= reg.DeleteValue(kSection, name);
    }
    std::set<res::UINT> commands;
    for (const auto& [command, keys] : m_keys) commands.insert(command);
    for (const auto& [command, keys] : m_defaults) commands.insert(command);
    for (res::UINT command : commands) {
        if (IsChanged(command))
            saved &= reg.WriteProfileString(kSection, QString::number(command), KeysText(GetKeys(command)));
    }
    return saved;
}

void CKeyboardShortcuts::Reset() {
    m_keys = m_defaults;
    m_strLoadError.clear();
}

QList<QKeySequence> CKeyboardShortcuts::GetKeys(res::UINT command) const {
    const auto it = m_keys.find(command);
    return it == m_keys.end() ? QList<QKeySequence>() : it->second;
}

// The map is ordered, so if two commands share a key the lower id is found.
res::UINT CKeyboardShortcuts::FindCommand(const QKeySequence& key) const {
    for (const auto& [command, keys] : m_keys) {
        if (keys.contains(key)) return command;
    }
    return 0;
}

void CKeyboardShortcuts::AssignKey(res::UINT command, const QKeySequence& key) {
    if (key.isEmpty()) return;
    for (auto& [other, keys] : m_keys) {
        if (other != command) keys.removeAll(key);
    }
    QList<QKeySequence>& keys = m_keys[command];
    // A key the command already has keeps its place, so assigning it again does not make the
    // command count as changed.
    if (!keys.contains(key)) keys.append(key);
}

void CKeyboardShortcuts::RemoveKey(res::UINT command, const QKeySequence& key) {
    const auto it = m_keys.find(command);
    if (it != m_keys.end()) it->second.removeAll(key);
}

// Leaves an empty list in the map; if the command shipped with keys, Save stores it as an empty
// value.
void CKeyboardShortcuts::RemoveAllKeys(res::UINT command) {
    m_keys[command].clear();
}

// Order counts: removing the first of two shipped keys and assigning it again puts it last, and
// the command is then changed. A missing entry equals an empty list.
bool CKeyboardShortcuts::IsChanged(res::UINT command) const {
    const auto shipped = m_defaults.find(command);
    return GetKeys(command) != (shipped == m_defaults.end() ? QList<QKeySequence>() : shipped->second);
}

std::vector<res::Accelerator> CKeyboardShortcuts::GetTable() const {
    std::vector<res::Accelerator> table;
    for (const auto& [command, keys] : m_keys) {
        for (const QKeySequence& key : keys) table.push_back({key, command});
    }
    return table;
}
