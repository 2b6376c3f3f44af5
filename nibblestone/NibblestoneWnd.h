#pragma once
// The "NibblestoneWin" window: a scroll area that shows and edits one file as bytes, reached only
// through window messages (NibblestoneWin.h) and reporting to its parent with notifications.
// Overwrite mode is the default and Insert switches; hex digits are typed in the hex column and
// characters in the text column, Tab moves between them.
#include <QAbstractScrollArea>
#include <optional>
#include <string>

#include "nibblestone/ByteSearch.h"
#include "nibblestone/HexBuffer.h"
#include "nibblestone/HexCaret.h"
#include "nibblestone/HexLayout.h"
#include "nibblestone/NibblestoneWin.h"
#include "platform/Window.h"

namespace nibblestone {

class CNibblestoneWnd : public QAbstractScrollArea, public platform::MessageWindow {
    Q_OBJECT
public:
    explicit CNibblestoneWnd(QWidget* parent = nullptr);
    ~CNibblestoneWnd() override;

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

    // For tests and benchmarks: what is shown and held.
    std::uint64_t TopRow() const { return m_topRow; }
    int VisibleRows() const;
    const CHexBuffer& Buffer() const { return m_buffer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Messages.
    // False, with the reason kept, for a null or empty path.
    bool IsNamed(const char* path);
    bool OpenFile(const char* path);
    bool SaveFile(const char* path);
    bool SetSearch(const HexSearchPattern* pattern);
    bool FindNext(const HexFindRequest* request);
    void Init();
    void SetPosition(std::uint64_t offset);
    void SetSelection(std::uint64_t start, std::uint64_t length);
    void ApplyUndo(bool redo);
    // Clipboard: 0 when done.
    int Copy(bool cut);
    int Paste();
    bool CanPaste() const;

    // Keys.
    bool MoveByKey(const QKeyEvent& event);
    void TypeHexDigit(int digit);
    void TypeCharacter(std::uint8_t byte);
    void DeleteBytes(bool backwards);
    void ToggleInsertMode();

    // State changes: each ends by telling the parent what changed and repainting.
    void MoveCaret(std::uint64_t offset, bool extend, int nibble = 0);
    // Runs an edit; false when the buffer refused it.
    bool Edit(std::uint64_t offset, std::uint64_t removeLength, const QByteArray& bytes,
              bool joinLast = false);
    void AfterChange(std::uint64_t oldCaret, bool wasModified);
    void Notify(std::int32_t code);

    // Scrolling.
    void UpdateScrollBars();
    void ScrollToRow(std::uint64_t row);
    void EnsureCaretVisible();
    void ScrollOffsetIntoView(std::uint64_t offset, bool centre);
    std::uint64_t MaxTopRow() const;
    void UpdateLayout();
    std::optional<CHexLayout::Hit> HitAt(const QPoint& point) const;
    std::uint8_t ByteAt(std::uint64_t offset);

    CHexBuffer m_buffer;
    CHexCaret m_caret;
    std::optional<CHexLayout> m_layout;
    std::optional<CBytePattern> m_pattern;
    std::uint64_t m_topRow = 0;
    bool m_bInsertMode = false;
    bool m_bSettingScrollBar = false;
    // The first digit of the caret's byte was just typed; the second one completes that edit.
    bool m_bByteHalfTyped = false;
    std::string m_errorText;
};

}  // namespace nibblestone
