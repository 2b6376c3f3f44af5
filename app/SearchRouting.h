#pragma once
// The main frame's search routing: requests of the find box and of the Find, Replace and Hex Find
// dialogs go to the active view, and the one Find, one Replace and one Hex Find dialog are kept
// here. The frame's operations of the same names delegate to it.
#include "search/SearchHost.h"

#include <QPointer>
#include <QString>
#include <memory>

class CAcceleratorTable;
class CHexFindDialog;
class CMainFrame;
class CMFCScintilla;
class CSearchDialogs;
class CView;

class CSearchRouting : public CSearchHost {
public:
    explicit CSearchRouting(CMainFrame& frame);
    ~CSearchRouting() override;
    CSearchRouting(const CSearchRouting&) = delete;
    CSearchRouting& operator=(const CSearchRouting&) = delete;

    void FindInActiveView(const QString& text, const SearchOptions& options) override;
    void FindInActiveHexView(const QString& text, const HexSearchOptions& options) override;
    void MarkAllInActiveView(const QString& text, const SearchOptions& options) override;
    intptr_t ReplaceInActiveView(const QString& text, const QString& replacement,
                                 const SearchOptions& options, bool replaceAll, intptr_t position) override;
    void ShowFindDialog(QWidget* owner, const QString& seed) override;
    void ShowReplaceDialog(QWidget* owner, const QString& seed) override;
    void ClearFindDialog() override;
    void ClearReplaceDialog() override;
    void ClearHexFindDialog() override;
    ViewKind GetFocusedViewKind() const override;
    const CAcceleratorTable& GetAcceleratorTable() const override;

    // The one Hex Find dialog, created and registered by the hex view.
    CHexFindDialog* GetHexFindDialog() const;
    void SetHexFindDialog(CHexFindDialog* dialog);
    CSearchDialogs& GetSearchDialogs() const { return *m_searchDialogs; }
    // The text of the last request, whatever view it reached.
    const QString& GetLastSearch() const { return m_strLastSearch; }
    // The main window closes: every search dialog goes without storing its switches.
    void DestroyDialogs();

private:
    CMFCScintilla* ActiveTextEditor() const;
    void ReloadFindBoxHistory();

    CMainFrame& m_frame;
    std::unique_ptr<CSearchDialogs> m_searchDialogs;
    QPointer<CHexFindDialog> m_pHexFindDialog;
    QPointer<CView> m_pLastReplaceView;
    QString m_strLastSearch;
};
