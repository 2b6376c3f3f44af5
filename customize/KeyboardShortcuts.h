#pragma once
// The keys of the commands: the shipped accelerator table with the user's changes over it. Only the
// commands the user changed are stored, each as one value of "Shortcuts" (the command id, its
// keys one per line; empty when it has none), so the shipped table stays the source of the rest.
#include <QKeySequence>
#include <QList>
#include <QString>
#include <map>
#include <vector>

#include "resources/CommandTable.h"

class CKeyboardShortcuts {
public:
    // Starts from the shipped table.
    CKeyboardShortcuts();
    explicit CKeyboardShortcuts(std::vector<res::Accelerator> defaults);

    // Reads the user's changes; entries that cannot be read are skipped and LoadError() says so.
    void Load();
    // Writes the user's changes over the section; false when the settings could not be written.
    bool Save() const;
    const QString& LoadError() const { return m_strLoadError; }
    // Back to the shipped table.
    void Reset();

    QList<QKeySequence> GetKeys(res::UINT command) const;
    // The command the key runs; 0 when none.
    res::UINT FindCommand(const QKeySequence& key) const;
    // Gives the key to the command and takes it from any other.
    void AssignKey(res::UINT command, const QKeySequence& key);
    void RemoveKey(res::UINT command, const QKeySequence& key);
    // The command keeps none of its keys, the shipped ones included.
    void RemoveAllKeys(res::UINT command);
    // The command's keys differ from the shipped ones.
    bool IsChanged(res::UINT command) const;
    // Every key with its command, by command id.
    std::vector<res::Accelerator> GetTable() const;

private:
    using KeyMap = std::map<res::UINT, QList<QKeySequence>>;
    static KeyMap ToMap(const std::vector<res::Accelerator>& table);

    KeyMap m_defaults;
    KeyMap m_keys;
    QString m_strLoadError;
};
