/*
 * Wraps the Scintilla widget in typed methods and adds the editor's own behaviour on top. The
 * methods become component messages, with Call as the usual way in and CallPtr and CallForPtr for
 * pointers. Some state is kept on this side because the component must be told again later: lexer
 * properties, the line number margin's digit count and the block selection mode. Qt events are
 * filtered before the base class sees them, and what the program has to act on leaves as signals:
 * caret updates, menu commands and dropped files.
 */
#include "text/core/MFCScintilla.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>
#include <cstring>

#include "common/ScintillaAccessible.h"
#include "platform/FileNames.h"
#include "text/core/EditorContextMenu.h"

// SendScintilla takes long values, and addresses travel through them. On a 64-bit platform with a
// 32-bit long, an address would lose its upper half.
static_assert(sizeof(long) == sizeof(intptr_t), "the component's long arguments must carry pointers");

namespace {

constexpr int kMarkerEmpty = 15;
constexpr int kUnusedMarginA = 3;
constexpr int kUnusedMarginB = 4;
constexpr int kSymbolMarginWidth = 16;
constexpr int kFoldMarginWidth = 16;
// The top seven marker numbers, 25 to 31, which Scintilla uses for folding. The symbol mask below
// covers 0 to 24, so no marker is drawn in both margins.
constexpr int kFoldMarkersMask = static_cast<int>(0xFE000000);
constexpr int kSymbolMarkersMask = 0x01FFFFFF;
constexpr int kWhite = 0xFFFFFF;
// Also in blue, green, red order: half blue, half green and no red make teal.
constexpr int kLineNumberColour = 0x808000;
// "#316AC5" and "#FFFFFF" as the component's 0x00BBGGRR colours.
constexpr int kSelectionBack = 0xC56A31;
constexpr int kSelectionFore = 0xFFFFFF;
constexpr int kOpaqueTransparency = 255;
constexpr int kMinLineNumberDigits = 4;
constexpr int kLineNumberPadding = 4;
constexpr int kMinLineNumberWidth = 36;
constexpr int kDecimalBase = 10;

// Shift with a movement key: the ordinary extend command and its rectangular twin.
struct ExtendKey {
    // The key code without its modifier; AssignBlockSelectKeys adds Shift.
    int key;
    int stream;
    int rectangular;
};

constexpr ExtendKey kExtendKeys[] = {
    {QsciScintillaBase::SCK_UP, QsciScintillaBase::SCI_LINEUPEXTEND, QsciScintillaBase::SCI_LINEUPRECTEXTEND},
    {QsciScintillaBase::SCK_DOWN, QsciScintillaBase::SCI_LINEDOWNEXTEND,
     QsciScintillaBase::SCI_LINEDOWNRECTEXTEND},
    {QsciScintillaBase::SCK_LEFT, QsciScintillaBase::SCI_CHARLEFTEXTEND,
     QsciScintillaBase::SCI_CHARLEFTRECTEXTEND},
    {QsciScintillaBase::SCK_RIGHT, QsciScintillaBase::SCI_CHARRIGHTEXTEND,
     QsciScintillaBase::SCI_CHARRIGHTRECTEXTEND},
    {QsciScintillaBase::SCK_HOME, QsciScintillaBase::SCI_VCHOMEEXTEND,
     QsciScintillaBase::SCI_VCHOMERECTEXTEND},
    {QsciScintillaBase::SCK_END, QsciScintillaBase::SCI_LINEENDEXTEND,
     QsciScintillaBase::SCI_LINEENDRECTEXTEND},
    {QsciScintillaBase::SCK_PRIOR, QsciScintillaBase::SCI_PAGEUPEXTEND,
     QsciScintillaBase::SCI_PAGEUPRECTEXTEND},
    {QsciScintillaBase::SCK_NEXT, QsciScintillaBase::SCI_PAGEDOWNEXTEND,
     QsciScintillaBase::SCI_PAGEDOWNRECTEXTEND},
};

// A key definition holds the key code in its low 16 bits and the modifiers above them.
constexpr int kKeyModifierShift = 16;

// The component keeps red in the lowest byte, the reverse of the usual RRGGBB: pure red is
// 0x0000FF and pure blue 0xFF0000.
int ToColour(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// Counts divisions by ten: 9999 gives 4, 10000 gives 5, and 0 still gives 1.
int DecimalDigits(intptr_t value) {
    int digits = 1;
    for (; value >= kDecimalBase; value /= kDecimalBase) ++digits;
    return digits;
}

// Leaves out URLs that are not local files, and gives an empty list for missing data. The drag
// handlers take an empty list to mean that the drag is the component's business.
QStringList LocalFiles(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    return paths;
}

}  // namespace

CMFCScintilla::CMFCScintilla(QWidget* parent) : QsciScintillaBase(parent) {
    common::UseScintillaAccessible(*this);
    setWindowTitle(QStringLiteral("Editor"));
    Call(SCI_SETINDICATORCURRENT, 1);
    // Scintilla sends this after text, styling or selection changes, which is what keeps the line
    // number margin wide enough as lines are added.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &CMFCScintilla::OnUpdateUi);
}

CMFCScintilla::~CMFCScintilla() = default;

intptr_t CMFCScintilla::Call(unsigned message, uintptr_t wParam, intptr_t lParam) const {
    return SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

// The const is cast away only to fit SendScintilla's parameter. A message that writes through
// lParam must be given memory that may be written.
intptr_t CMFCScintilla::CallPtr(unsigned message, uintptr_t wParam, const void* lParam) const {
    return SendScintilla(message, static_cast<unsigned long>(wParam), const_cast<void*>(lParam));
}

// For messages whose numeric result is really an address, such as a document, a loader or a text
// range.
void* CMFCScintilla::CallForPtr(unsigned message, uintptr_t wParam, intptr_t lParam) const {
    return reinterpret_cast<void*>(Call(message, wParam, lParam));
}

// Sets up the markers, margins, selection colours and notifications this editor relies on.
void CMFCScintilla::PrepareEditor() {
    Call(SCI_CANCEL);
    Call(SCI_MARKERDEFINE, BOOKMARK_MARKER, SC_MARK_ROUNDRECT);
    Call(SCI_MARKERDEFINE, kMarkerEmpty, SC_MARK_EMPTY);
    // UTF-8 mode for every document: Ansi bytes that are not UTF-8 are kept as they are.
    Call(SCI_SETCODEPAGE, SC_CP_UTF8);
    SetupMargins();
    Call(SCI_SETSELBACK, 1, kSelectionBack);
    Call(SCI_SETSELFORE, 1, kSelectionFore);
    // Limits which document changes are reported; a listener that needs another kind of change
    // must have it in this mask.
    Call(SCI_SETMODEVENTMASK, EDITOR_EVENT_MASK);
    Call(SCI_SETINDICATORCURRENT, 1);
}

void CMFCScintilla::SetupMargins() {
    // The symbol margin is a colour margin, so it can take the 3D-face colour.
    Call(SCI_SETMARGINTYPEN, MARGIN_SYMBOLS, SC_MARGIN_COLOUR);
    Call(SCI_SETMARGINTYPEN, MARGIN_LINE_NUMBERS, SC_MARGIN_NUMBER);
    Call(SCI_SETMARGINTYPEN, MARGIN_FOLD, SC_MARGIN_SYMBOL);
    Call(SCI_SETMARGINMASKN, MARGIN_FOLD, kFoldMarkersMask);
    Call(SCI_SETMARGINWIDTHN, MARGIN_FOLD, kFoldMarginWidth);
    Call(SCI_SETMARGINWIDTHN, MARGIN_SYMBOLS, kSymbolMarginWidth);
    // A width of 0 hides a margin. Line numbers stay hidden until SetLineNumberMargin gives their
    // margin a width.
    for (int margin : {MARGIN_LINE_NUMBERS, kUnusedMarginA, kUnusedMarginB}) {
        Call(SCI_SETMARGINWIDTHN, static_cast<uintptr_t>(margin), 0);
    }
    Call(SCI_SETMARGINMASKN, MARGIN_SYMBOLS, kSymbolMarkersMask);
    // The number margin takes no markers, so a bookmark shows only among the symbols.
    Call(SCI_SETMARGINMASKN, MARGIN_LINE_NUMBERS, 0);
    Call(SCI_SETMARGINMASKN, MARGIN_FOLD, kFoldMarkersMask);
    // Clicks in a sensitive margin are reported to the program instead of selecting the line.
    Call(SCI_SETMARGINSENSITIVEN, MARGIN_SYMBOLS, 1);
    // The palette is read at this moment; a later change of colours shows only after another call.
    Call(SCI_SETMARGINBACKN, MARGIN_SYMBOLS, ToColour(palette().color(QPalette::Button)));
    Call(SCI_STYLESETBACK, STYLE_LINENUMBER, kWhite);
    // The fold margin is drawn as a pattern of two colours, so both must be white for a plain
    // background.
    Call(SCI_SETFOLDMARGINCOLOUR, 1, kWhite);
    Call(SCI_SETFOLDMARGINHICOLOUR, 1, kWhite);
    Call(SCI_STYLESETFORE, STYLE_LINENUMBER, kLineNumberColour);
}

// A length of 0 means that the text is 0-terminated and gets measured here. Text that holds zero
// bytes needs its length passed, or it would end at the first of them.
void CMFCScintilla::AddText(const char* text, Position length) {
    if (length == 0) length = static_cast<Position>(std::strlen(text));
    CallPtr(SCI_ADDTEXT, static_cast<uintptr_t>(length), text);
}

int CMFCScintilla::GetCharAt(Position position) const {
    // Position -1 stands for the end of the target, which after a successful search is the
    // character just behind the match.
    if (position == -1) position = GetTargetEnd();
    // The mask undoes sign extension: byte 0xE9 may come back as -23 and becomes 233.
    return static_cast<int>(Call(SCI_GETCHARAT, static_cast<uintptr_t>(position)) & 0xFF);
}

// The buffer needs last - first + 1 bytes, as the component adds a terminating zero.
CMFCScintilla::Position CMFCScintilla::GetTextRange(Position first, Position last, char* buffer) const {
    return SendScintilla(SCI_GETTEXTRANGE, static_cast<long>(first), static_cast<long>(last), buffer);
}

// Points into the component's own text buffer, without a copy. The pointer must not be kept across
// later calls that may change or move the text, and the range is not 0-terminated.
const char* CMFCScintilla::GetRangePointer(Position start, Position length) const {
    return static_cast<const char*>(CallForPtr(SCI_GETRANGEPOINTER, static_cast<uintptr_t>(start), length));
}

CMFCScintilla::Position CMFCScintilla::LineFromPosition(Position position) const {
    return Call(SCI_LINEFROMPOSITION, static_cast<uintptr_t>(position));
}

CMFCScintilla::Position CMFCScintilla::PositionFromLine(Position line) const {
    return Call(SCI_POSITIONFROMLINE, static_cast<uintptr_t>(line));
}

CMFCScintilla::Position CMFCScintilla::GetLineEndPosition(Position line) const {
    return Call(SCI_GETLINEENDPOSITION, static_cast<uintptr_t>(line));
}

CMFCScintilla::Position CMFCScintilla::GetColumn(Position position) const {
    // Position -1 stands for the caret.
    if (position == -1) position = GetCurrentPos();
    return Call(SCI_GETCOLUMN, static_cast<uintptr_t>(position));
}

// The reverse of GetColumn: tabs count by their width, and a column beyond the line's text gives
// the line's end.
CMFCScintilla::Position CMFCScintilla::FindColumn(Position line, Position column) const {
    return Call(SCI_FINDCOLUMN, static_cast<uintptr_t>(line), column);
}

// Steps over a whole character, so in UTF-8 text the result can be several bytes further on.
CMFCScintilla::Position CMFCScintilla::PositionAfter(Position position) const {
    return Call(SCI_POSITIONAFTER, static_cast<uintptr_t>(position));
}

void CMFCScintilla::GotoLine(Position line, bool makeVisible) {
    // Unfolds first, so that the caret does not land in a line hidden by a collapsed fold.
    if (makeVisible) Call(SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<uintptr_t>(line));
    Call(SCI_GOTOLINE, static_cast<uintptr_t>(line));
}

// Takes the two positions in either order. Each line is asked for separately, because a fold that
// starts inside the range may be collapsed even when both end lines are visible.
void CMFCScintilla::EnsureRangeVisible(Position a, Position b) {
    Position first = LineFromPosition(std::min(a, b));
    Position last = LineFromPosition(std::max(a, b));
    for (Position line = first; line <= last; ++line) {
        Call(SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<uintptr_t>(line));
    }
}

int CMFCScintilla::GetStyleAt(Position position) const {
    return static_cast<int>(Call(SCI_GETSTYLEAT, static_cast<uintptr_t>(position)) & 0xFF);
}

// Returns the match position or -1. A match also becomes the new target, so ReplaceTarget can
// follow directly.
CMFCScintilla::Position CMFCScintilla::SearchInTarget(const char* text, Position length) {
    return CallPtr(SCI_SEARCHINTARGET, static_cast<uintptr_t>(length), text);
}

CMFCScintilla::Position CMFCScintilla::ReplaceTarget(const char* text, Position length) {
    return CallPtr(SCI_REPLACETARGET, static_cast<uintptr_t>(length), text);
}

// Unlike ReplaceTarget, fills in references such as \1 from the last regular expression search, so
// that search must come right before it.
CMFCScintilla::Position CMFCScintilla::ReplaceTargetRE(const char* text, Position length) {
    return CallPtr(SCI_REPLACETARGETRE, static_cast<uintptr_t>(length), text);
}

int CMFCScintilla::GetLineIndentation(Position line) const {
    return static_cast<int>(Call(SCI_GETLINEINDENTATION, static_cast<uintptr_t>(line)));
}

void CMFCScintilla::SetLineIndentation(Position line, int columns) {
    Call(SCI_SETLINEINDENTATION, static_cast<uintptr_t>(line), columns);
}

// Keeps one indentation step equal to one tab stop.
void CMFCScintilla::SetTabWidth(int width) {
    Call(SCI_SETTABWIDTH, static_cast<uintptr_t>(width));
    Call(SCI_SETINDENT, static_cast<uintptr_t>(width));
}

void CMFCScintilla::SetCaretLine(bool visible, int colour, int transparency) {
    Call(SCI_SETCARETLINEVISIBLE, visible);
    Call(SCI_SETCARETLINEBACK, static_cast<uintptr_t>(colour));
    // Full opacity needs the component's own no-alpha value: 254 is passed on as it is, while 255
    // and above become SC_ALPHA_NOALPHA.
    int alpha = transparency >= kOpaqueTransparency ? static_cast<int>(SC_ALPHA_NOALPHA) : transparency;
    Call(SCI_SETCARETLINEBACKALPHA, static_cast<uintptr_t>(alpha));
}

// Any value of show other than 1 hides the margin, and the -1 stored then stops the automatic
// width updates.
void CMFCScintilla::SetLineNumberMargin(int show, int margin) {
    if (show != 1) {
        Call(SCI_SETMARGINWIDTHN, static_cast<uintptr_t>(margin), 0);
        m_lineNumberMargin = -1;
        return;
    }
    int digits = std::max(kMinLineNumberDigits, DecimalDigits(GetLineCount()));
    // Measured in the line number style, so a new font for that style calls for another call here.
    auto digitWidth = static_cast<int>(CallPtr(SCI_TEXTWIDTH, STYLE_LINENUMBER, "9"));
    // With digits 7 pixels wide, 4 digits give 32 and are raised to 36, while 5 digits give 39.
    int width = std::max(digitWidth * digits + kLineNumberPadding, kMinLineNumberWidth);
    Call(SCI_SETMARGINWIDTHN, static_cast<uintptr_t>(margin), width);
    m_lineNumberMargin = margin;
    m_lineNumberDigits = digits;
}

// Runs on each UI update, so it sets the width again only when the digit count changes, as when
// 9999 lines become 10000. Shorter documents keep room for four digits.
void CMFCScintilla::UpdateLineNumberMarginWidth() {
    if (m_lineNumberMargin < 0) return;
    int digits = std::max(kMinLineNumberDigits, DecimalDigits(GetLineCount()));
    if (digits != m_lineNumberDigits) SetLineNumberMargin(1, m_lineNumberMargin);
}

void CMFCScintilla::SetWrapVisualFlagsLocation(int location) {
    Call(SCI_SETWRAPVISUALFLAGSLOCATION, static_cast<uintptr_t>(location));
}

// The flag steers the mouse handlers and the key table steers the keyboard; both must change
// together.
void CMFCScintilla::SetBlockSelect(bool on) {
    m_blockSelect = on;
    AssignBlockSelectKeys(on);
}

void CMFCScintilla::AssignBlockSelectKeys(bool rectangular) {
    for (const ExtendKey& key : kExtendKeys) {
        // SCMOD_SHIFT is 1, so Shift adds 65536 to the key code.
        auto definition = static_cast<uintptr_t>(key.key + (SCMOD_SHIFT << kKeyModifierShift));
        Call(SCI_ASSIGNCMDKEY, definition, rectangular ? key.rectangular : key.stream);
    }
}

int CMFCScintilla::GetFoldLevel(Position line) const {
    return static_cast<int>(Call(SCI_GETFOLDLEVEL, static_cast<uintptr_t>(line)));
}

CMFCScintilla::Position CMFCScintilla::GetLastChild(Position line, int level) const {
    return Call(SCI_GETLASTCHILD, static_cast<uintptr_t>(line), level);
}

CMFCScintilla::Position CMFCScintilla::GetFoldParent(Position line) const {
    return Call(SCI_GETFOLDPARENT, static_cast<uintptr_t>(line));
}

void CMFCScintilla::ShowLines(Position first, Position last) {
    Call(SCI_SHOWLINES, static_cast<uintptr_t>(first), last);
}

void CMFCScintilla::HideLines(Position first, Position last) {
    Call(SCI_HIDELINES, static_cast<uintptr_t>(first), last);
}

bool CMFCScintilla::GetLineVisible(Position line) const {
    return Call(SCI_GETLINEVISIBLE, static_cast<uintptr_t>(line)) != 0;
}

// Changes only the fold's recorded state; its lines are shown or hidden separately through
// ShowLines and HideLines.
void CMFCScintilla::SetFoldExpanded(Position line, bool expanded) {
    Call(SCI_SETFOLDEXPANDED, static_cast<uintptr_t>(line), expanded);
}

bool CMFCScintilla::GetFoldExpanded(Position line) const {
    return Call(SCI_GETFOLDEXPANDED, static_cast<uintptr_t>(line)) != 0;
}

// Returns the state after the toggle, true when the fold is now open.
bool CMFCScintilla::ToggleFold(Position line) {
    Call(SCI_TOGGLEFOLD, static_cast<uintptr_t>(line));
    return GetFoldExpanded(line);
}

void CMFCScintilla::SetLexerLanguage(const char* name) {
    CallPtr(SCI_SETLEXERLANGUAGE, 0, name);
    // A newly chosen lexer starts from its default properties, so the remembered ones have to be
    // sent again.
    ResendLexerProperties();
}

void CMFCScintilla::ResendLexerProperties() {
    for (const auto& [property, value] : m_properties) {
        CallPtr(SCI_SETPROPERTY, reinterpret_cast<uintptr_t>(property.c_str()), value.c_str());
    }
}

// Remembers the value for later lexers and sends it to the current one. A known name has its value
// replaced, which keeps one entry per name.
void CMFCScintilla::SetProperty(const char* name, const char* value) {
    auto known = std::find_if(m_properties.begin(), m_properties.end(),
                              [name](const auto& entry) { return entry.first == name; });
    if (known == m_properties.end()) {
        m_properties.emplace_back(name, value);
    } else {
        known->second = value;
    }
    CallPtr(SCI_SETPROPERTY, reinterpret_cast<uintptr_t>(name), value);
}

void CMFCScintilla::SetKeywords(int list, const char* words) {
    CallPtr(SCI_SETKEYWORDS, static_cast<uintptr_t>(list), words);
}

CMFCScintilla::Position CMFCScintilla::FormatRange(bool draw, QPainter* painter, const QRect& area,
                                                   Position from, Position to) {
    // Without a painter this ends a print job: the component drops the measurements it cached for
    // it.
    if (!painter) return Call(SCI_FORMATRANGE, draw, 0);
    return SendScintilla(SCI_FORMATRANGE, draw, painter, area, static_cast<long>(from),
                         static_cast<long>(to));
}

void CMFCScintilla::OnUpdateUi() {
    // The margin comes first, so listeners find the text area already at its new width.
    UpdateLineNumberMarginWidth();
    emit updateUi(GetCurrentPos());
}

QPoint CMFCScintilla::CaretPoint() const {
    Position caret = GetCurrentPos();
    auto x = static_cast<int>(Call(SCI_POINTXFROMPOSITION, 0, caret));
    auto y = static_cast<int>(Call(SCI_POINTYFROMPOSITION, 0, caret));
    // The component's coordinates are relative to the viewport, while a menu opens at a screen
    // position.
    return viewport()->mapToGlobal(QPoint(x, y));
}

void CMFCScintilla::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    std::unique_ptr<QMenu> menu = BuildEditorContextMenu(this);
    // Listeners can adjust the menu here, but must not keep the pointer, as the menu is destroyed
    // when this handler returns.
    emit contextMenuAboutToShow(menu.get());
    // The menu key gives no useful mouse position, so the menu opens at the caret.
    QPoint at = event->reason() == QContextMenuEvent::Keyboard ? CaretPoint() : event->globalPos();
    // A runner, when set, takes the place of the blocking exec and reports the chosen action in
    // the same way.
    QAction* chosen = m_menuRunner ? m_menuRunner(*menu, at) : menu->exec(at);
    // Nothing is chosen when the menu is dismissed, and an action without data carries no command.
    if (chosen && chosen->data().isValid()) emit contextCommand(chosen->data().toInt());
}

// The same mouse event with Ctrl held: this component selects a rectangle while Ctrl is down.
QMouseEvent CMFCScintilla::WithRectangularModifier(const QMouseEvent& event) {
    return QMouseEvent(event.type(), event.position(), event.scenePosition(), event.globalPosition(),
                       event.button(), event.buttons(), event.modifiers() | Qt::ControlModifier,
                       event.pointingDevice());
}

// The component types the character of any key it has no command for, Alt held or not. Alt with a
// character chooses a menu or a command; one that nothing took goes on to the window untyped.
void CMFCScintilla::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Only printable characters are held back. Alt with an arrow key has no text and Alt with
    // Enter gives a control character, so both still reach the component.
    if ((event->modifiers() & Qt::AltModifier) && !text.isEmpty() && text.at(0).isPrint()) {
        event->ignore();
        return;
    }
    QsciScintillaBase::keyPressEvent(event);
}

void CMFCScintilla::mousePressEvent(QMouseEvent* event) {
    // A right click only opens the context menu; the caret and the selection stay.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    if (!m_blockSelect) {
        QsciScintillaBase::mousePressEvent(event);
        return;
    }
    QMouseEvent block = WithRectangularModifier(*event);
    QsciScintillaBase::mousePressEvent(&block);
}

void CMFCScintilla::mouseMoveEvent(QMouseEvent* event) {
    if (!m_blockSelect) {
        QsciScintillaBase::mouseMoveEvent(event);
        return;
    }
    // The modifier has to stay on for the whole drag, not just for the press that started it.
    QMouseEvent block = WithRectangularModifier(*event);
    QsciScintillaBase::mouseMoveEvent(&block);
}

void CMFCScintilla::mouseReleaseEvent(QMouseEvent* event) {
    // The component never saw the press, so it must not see the release either.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QsciScintillaBase::mouseReleaseEvent(event);
}

// Claims drags that carry local files; others, such as dragged text, are left to the component.
void CMFCScintilla::dragEnterEvent(QDragEnterEvent* event) {
    if (LocalFiles(event->mimeData()).isEmpty()) {
        QsciScintillaBase::dragEnterEvent(event);
        return;
    }
    event->acceptProposedAction();
}

// Makes the same choice as dragEnterEvent, or the component could turn a file drag down while it
// moves.
void CMFCScintilla::dragMoveEvent(QDragMoveEvent* event) {
    if (LocalFiles(event->mimeData()).isEmpty()) {
        QsciScintillaBase::dragMoveEvent(event);
        return;
    }
    event->acceptProposedAction();
}

void CMFCScintilla::dropEvent(QDropEvent* event) {
    if (LocalFiles(event->mimeData()).isEmpty()) {
        QsciScintillaBase::dropEvent(event);
        return;
    }
    // Accepted even if no path remains below, so the component never inserts the file URLs as
    // text.
    event->acceptProposedAction();
    const QStringList paths = platform::DroppedLocalFiles(event->mimeData());
    if (!paths.isEmpty()) emit filesDropped(paths);
}
