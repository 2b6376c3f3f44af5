#pragma once
// The view of a hex document: it hosts the "NibblestoneWin" window that holds and edits the bytes,
// keeps the status bar and the document's modified flag in step with the window's notifications,
// and runs the byte search, the Hex Find dialog and Go To.
#include <QString>
#include <cstdint>

#include "framework/View.h"
#include "hex/MFCNibblestone.h"
#include "platform/Window.h"
#include "search/SearchOptions.h"

class CHexEditView : public CView, public platform::NotifySink {
    Q_OBJECT
public:
    CHexEditView();
    ~CHexEditView() override;

    // Creates the hex window; false when it cannot be made, and the view is then not created either.
    bool Create();

    // True when the window loaded or wrote the file; GetErrorText says why it did not.
    bool OpenFile(const QString& path);
    bool SaveFile(const QString& path);
    QString GetErrorText() const { return m_hexWnd.GetErrorText(); }

    // Searches from the caret for the text (its bytes, or the bytes of its hex pairs when searchAsText is
    // off, which always match case) and selects the match; false when there is none.
    bool Search(const QString& text, const HexSearchOptions& options);

    CMFCNibblestone& GetHexWnd() { return m_hexWnd; }

    platform::LRESULT OnNotify(platform::NMHDR* header) override;
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddCommands();
    void OnFind();
    void OnFindNext();
    void OnGoTo();
    void ShowPosition();
    void ShowInsertMode();
    void PlaceHexWindow();

    CMFCNibblestone m_hexWnd;
};
