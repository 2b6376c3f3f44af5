#pragma once
// What the customise sheet asks of the main window: the customisation it edits, and applying each
// change at once, so the user sees it while the sheet is open.
class CCustomization;
class QString;

class CCustomizeHost {
public:
    enum class Change { UserTools, Shortcuts, Toolbars, Presentation };

    virtual ~CCustomizeHost() = default;

    virtual CCustomization& GetCustomization() = 0;
    virtual void ApplyChange(Change change) = 0;

    // Toolbars by their index in the layout.
    virtual bool IsToolbarVisible(int index) const = 0;
    virtual void SetToolbarVisible(int index, bool visible) = 0;
    // The editor setting "LargeTBIcons".
    virtual bool GetLargeIcons() const = 0;
    virtual void SetLargeIcons(bool large) = 0;
};
