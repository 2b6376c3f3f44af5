#pragma once
// What the user customised: tools, keys, toolbars and presentation, read at start and written when
// the customise sheet closes.
#include <QString>

#include "customize/KeyboardShortcuts.h"
#include "customize/PresentationOptions.h"
#include "customize/ToolbarLayout.h"
#include "customize/UserToolList.h"

class CCustomization {
public:
    void Load();
    // False when any part could not be written.
    bool Save() const;
    // Why stored parts could not be read, one sentence each; empty when all could.
    QString LoadErrors() const;

    CUserToolList& Tools() { return m_tools; }
    const CUserToolList& Tools() const { return m_tools; }
    CKeyboardShortcuts& Shortcuts() { return m_shortcuts; }
    const CKeyboardShortcuts& Shortcuts() const { return m_shortcuts; }
    CToolbarLayout& Toolbars() { return m_toolbars; }
    const CToolbarLayout& Toolbars() const { return m_toolbars; }
    CPresentationOptions& Presentation() { return m_presentation; }
    const CPresentationOptions& Presentation() const { return m_presentation; }

private:
    CUserToolList m_tools;
    CKeyboardShortcuts m_shortcuts;
    CToolbarLayout m_toolbars;
    CPresentationOptions m_presentation;
};
