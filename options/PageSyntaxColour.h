#pragma once
// The "Syntax Coloring" page: the foreground and background colour of every style of every lexer
// definition, with a preview. It works on definitions of its own, read when the page is first
// shown; Apply writes the changed definition files and has every open text editor take the colours
// from the files again.
#include <cstdint>

#include "options/PropertyPage.h"
#include "text/lexer/LexerDefinitionList.h"

class CColourPicker;
class COptionsHost;
class CSampleWnd;
class QComboBox;
class QLabel;
class QListWidget;

class CPageSyntaxColour : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 3002;

    explicit CPageSyntaxColour(COptionsHost& host);

    bool OnApply() override;
    const CLexerDefinitionList& GetDefinitions() const { return m_definitions; }

protected:
    void OnInitDialog() override;

private:
    void FillStyleList();
    void ShowSelectedStyle();
    void OnColourPicked(bool foreground, std::uint32_t colour);
    int SelectedStyle() const;
    void DisableControls();

    COptionsHost& m_host;
    bool m_bModified = false;
    CSampleWnd* m_wndSample = nullptr;
    CColourPicker* m_wndForeground = nullptr;
    CColourPicker* m_wndBackground = nullptr;
    CLexerDefinitionList m_definitions;
    int m_nCurrentDefinition = -1;
    QComboBox* m_wndFileType = nullptr;
    QListWidget* m_wndStyles = nullptr;
    QList<QLabel*> m_labels;
};
