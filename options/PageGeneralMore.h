#pragma once
// The "General Settings More" page: the file manager's "Open with Scrivora" entry, whether a save
// empties the undo history, and the toolbar's icon size (used at the next start).
#include <cstdint>

#include "options/PropertyPage.h"

class COptionsHost;
class QCheckBox;
class QRadioButton;

class CPageGeneralMore : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 3040;
    // The settings key of the entry, and the value its handler leaves there while the entry is on.
    static constexpr const char* kContextMenuKey = "*\\shellex\\ContextMenuHandlers\\Scrivora";
    static const char* const kContextMenuHandler;

    explicit CPageGeneralMore(COptionsHost& host);

    // What installing the program does: the key is made, with the entry off, where the settings
    // file for it is missing, so the page can switch the entry. An existing file is left alone.
    static void InstallContextMenuKey();

    bool OnApply() override;

protected:
    void OnInitDialog() override;

private:
    void ApplyContextMenuEntry();

    COptionsHost& m_host;
    std::int32_t m_nExplorerMenu = 0;
    std::int32_t m_nResetUndoOnSave;
    std::int32_t m_nLargeToolbarIcons;
    QCheckBox* m_wndExplorerMenu = nullptr;
    QCheckBox* m_wndResetUndo = nullptr;
    QRadioButton* m_wndLargeIcons = nullptr;
    QRadioButton* m_wndSmallIcons = nullptr;
};
