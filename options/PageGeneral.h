#pragma once
// The "General Settings" page: tabs as spaces, tab guides and tab width, the caret line's colour
// and transparency, and the three print switches. Apply stores them in the editor settings and
// hands the tab and caret-line values to the active view of every open text frame.
#include <cstdint>

#include "options/PropertyPage.h"

class CColourPicker;
class CNumberEdit;
class COptionsHost;
class QCheckBox;
class QSlider;

class CPageGeneral : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 3003;

    explicit CPageGeneral(COptionsHost& host);

    bool OnApply() override;

protected:
    void OnInitDialog() override;

private:
    QWidget* CreateTabsGroup();
    QWidget* CreateCaretLineGroup();
    QWidget* CreatePrintGroup();

    COptionsHost& m_host;
    CNumberEdit* m_wndTabWidth = nullptr;
    std::int32_t m_nTabAsSpaces;
    std::int32_t m_nTabGuides;
    std::int32_t m_nTabWidth;
    std::int32_t m_nPrintHeader;
    std::int32_t m_nPrintFooter;
    std::int32_t m_nPrintLineNumbers;
    QSlider* m_wndTransparency = nullptr;
    CColourPicker* m_wndCaretLineColour = nullptr;
    std::uint32_t m_crCaretLine;
    std::int32_t m_nCaretLineTransparency;
    QCheckBox* m_wndTabAsSpaces = nullptr;
    QCheckBox* m_wndTabGuides = nullptr;
    QCheckBox* m_wndPrintHeader = nullptr;
    QCheckBox* m_wndPrintFooter = nullptr;
    QCheckBox* m_wndPrintLineNumbers = nullptr;
};
