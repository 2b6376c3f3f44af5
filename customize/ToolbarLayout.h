#pragma once
// The buttons of the toolbars: "Standard Buttons" (the shipped toolbar, as the user edited it) and
// the toolbars the user made, each a named list of command ids in order (0 is a separator). Kept
// in "Toolbars": one value per toolbar, its ids separated by commas; "Standard Buttons" only while
// it differs from the shipped one.
#include <QString>
#include <vector>

#include "resources/CommandTable.h"

struct ToolbarButtons {
    QString strName;
    std::vector<res::UINT> buttons;

    bool operator==(const ToolbarButtons&) const = default;
};

class CToolbarLayout {
public:
    static const QString& StandardName();

    // Starts with the shipped "Standard Buttons" and no toolbar of the user's.
    CToolbarLayout();
    explicit CToolbarLayout(std::vector<res::UINT> standard);

    // Unknown commands, a misplaced find box and unreadable values are left out; LoadError() says so.
    void Load();
    bool Save() const;
    const QString& LoadError() const { return m_strLoadError; }

    // The standard toolbar first, then the user's: in the order they were made, by name once read back.
    const std::vector<ToolbarButtons>& GetToolbars() const { return m_toolbars; }
    int GetCount() const { return static_cast<int>(m_toolbars.size()); }
    const ToolbarButtons& GetToolbar(int index) const { return m_toolbars[static_cast<size_t>(index)]; }
    // Whether the command can be a button of the toolbar: a catalogued command, a separator, or
    // the find box (on the standard toolbar only, once).
    bool CanHold(int index, res::UINT command) const;

    // A new empty toolbar of the user's; its index, or -1 when the name is empty or taken.
    int AddToolbar(const QString& name);
    bool RenameToolbar(int index, const QString& name);
    // The standard toolbar cannot be removed.
    bool RemoveToolbar(int index);
    void SetButtons(int index, std::vector<res::UINT> buttons);
    // "Standard Buttons" as shipped.
    void ResetStandard();
    // Only "Standard Buttons" stays.
    void RemoveUserToolbars();
    bool IsNameTaken(const QString& name, int except = -1) const;

private:
    std::vector<res::UINT> ReadButtons(const QString& text, bool standard, int& unreadable) const;

    std::vector<res::UINT> m_shipped;
    std::vector<ToolbarButtons> m_toolbars;
    QString m_strLoadError;
};
