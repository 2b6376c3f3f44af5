// The main frame's settings: read once when the frame is created, written when it closes.
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "common/PathParts.h"
#include "common/Registry.h"
#include "common/UserFolders.h"
#include "search/SearchDialogs.h"

#include <QDir>
#include <QDockWidget>
#include <cstring>

namespace {

const QString kView = QStringLiteral("ViewSettings");
const QString kPrint = QStringLiteral("PrintSettings");
const QString kBackup = QStringLiteral("BackupSettings");
const QString kEdit = QStringLiteral("EditSettings");
const QString kSettings = QStringLiteral("Settings");

constexpr int kMetricMargin = 1500;   // 15 mm in hundredths of a millimetre
constexpr int kImperialMargin = 600;  // 0.6 inch in thousandths of an inch
constexpr std::uint32_t kRed = 0x000000FF;
constexpr std::uint32_t kCaretLineBlue = 0x00EED2C1;

// The integer fields in the order they are read and written, with their defaults.
struct IntField {
    const char* name;
    std::int32_t ViewSettings::*field;
    std::int32_t def;
};
constexpr IntField kLeadingInts[] = {
    {"WordWrap", &ViewSettings::WordWrap, 0},         {"Whitespace", &ViewSettings::Whitespace, 0},
    {"LineEndings", &ViewSettings::LineEndings, 0},   {"CaretLine", &ViewSettings::CaretLine, 0},
    {"LineNumbers", &ViewSettings::LineNumbers, 0},   {"FontSize", &ViewSettings::FontSize, 10},
    {"FontBold", &ViewSettings::FontBold, 0},         {"FontItalic", &ViewSettings::FontItalic, 0},
    {"CodeFolding", &ViewSettings::CodeFolding, 0},   {"BlockSelect", &ViewSettings::BlockSelect, 0},
    {"LargeTBIcons", &ViewSettings::LargeTBIcons, 1},
};
constexpr IntField kTrailingInts[] = {
    {"TabAsSpaces", &ViewSettings::TabAsSpaces, 1},
    {"TabGuides", &ViewSettings::TabGuides, 0},
    {"TabWidth", &ViewSettings::TabWidth, 4},
    {"MatchBracket", &ViewSettings::MatchBracket, 0},
};
struct ColourField {
    const char* name;
    std::uint32_t ViewSettings::*field;
    std::uint32_t def;
};
constexpr ColourField kColours[] = {
    {"BraceBadColour", &ViewSettings::BraceBadColour, kRed},
    {"BraceHighlight", &ViewSettings::BraceHighlight, kRed},
    {"CaretLineColour", &ViewSettings::CaretLineColour, kCaretLineBlue},
};
constexpr IntField kTransparency = {"CaretLineTransparency", &ViewSettings::CaretLineTransparency, 255};

// A stored relative backup folder lies inside the user's data folder.
QString ResolveBackupFolder(const QString& stored) {
    if (stored.isEmpty()) return common::DefaultBackupFolder();
    if (QDir::isAbsolutePath(stored)) return stored;
    return QDir::cleanPath(common::UserDataFolder() + u'/' + stored);
}

}  // namespace

void CMainFrame::SetFaceName(const QString& face) {
    QString cut = face;
    while (cut.toUtf8().size() > kFaceNameSize - 1) cut.chop(cut.back().isLowSurrogate() ? 2 : 1);
    const QByteArray bytes = cut.toUtf8();
    std::memset(m_szFaceName, 0, sizeof m_szFaceName);
    std::memcpy(m_szFaceName, bytes.constData(), static_cast<size_t>(bytes.size()));
}

void CMainFrame::RestoreViewSettings() {
    const common::CRegistryManager reg;
    const auto read = [&](const IntField& f) {
        m_viewSettings.*f.field = reg.GetProfileInt(kView, f.name, f.def);
    };
    for (const IntField& f : kLeadingInts) read(f);
    SetFaceName(
        reg.GetProfileString(kView, QStringLiteral("FontStyle"), QString::fromLatin1(kDefaultFaceName)));
    for (const IntField& f : kTrailingInts) read(f);
    for (const ColourField& c : kColours) m_viewSettings.*c.field = reg.GetProfileColor(kView, c.name, c.def);
    read(kTransparency);
    m_viewSettings.FontStyle = m_szFaceName;
    LoadLexers();
}

void CMainFrame::RestorePrintSettings(const QLocale& locale) {
    const common::CRegistryManager reg;
    m_bPrintHeader = reg.GetProfileInt(kPrint, QStringLiteral("PrintHeader"), 0) != 0;
    m_bPrintFooter = reg.GetProfileInt(kPrint, QStringLiteral("PrintFooter"), 0) != 0;
    m_bPrintLineNumbers = reg.GetProfileInt(kPrint, QStringLiteral("PrintLineNumbers"), 0) != 0;
    m_bMetric = locale.measurementSystem() == QLocale::MetricSystem;
    const int margin = m_bMetric ? kMetricMargin : kImperialMargin;
    m_rcMargins = QMargins(margin, margin, margin, margin);
}

void CMainFrame::RestoreBackupSettings() {
    const common::CRegistryManager reg;
    m_bBackupDeleteOnExit = reg.GetProfileInt(kBackup, QStringLiteral("DeleteOnExit"), 0) != 0;
    m_bBackupEnabled = reg.GetProfileInt(kBackup, QStringLiteral("Enabled"), 1) != 0;
    m_nBackupVersions = reg.GetProfileInt(kBackup, QStringLiteral("Versions"), 1);
    m_strBackupFolder = ResolveBackupFolder(reg.GetProfileString(kBackup, QStringLiteral("BackupFolder")));
}

void CMainFrame::RestoreEditSettings() {
    m_bResetUndoOnSave =
        common::CRegistryManager().GetProfileInt(kEdit, QStringLiteral("ResetUndoOnSave"), 1) != 0;
}

void CMainFrame::SaveSettings() {
    const common::CRegistryManager reg;
    reg.WriteProfileInt(kSettings, QStringLiteral("MDITabInActive"), m_bMDITabsShown ? 1 : 0);
    const auto write = [&](const IntField& f) {
        reg.WriteProfileInt(kView, f.name, m_viewSettings.*f.field);
    };
    for (const IntField& f : kLeadingInts) write(f);
    reg.WriteProfileString(kView, QStringLiteral("FontStyle"), QString::fromUtf8(m_szFaceName));
    for (const IntField& f : kTrailingInts) write(f);
    for (const ColourField& c : kColours) reg.WriteProfileColor(kView, c.name, m_viewSettings.*c.field);
    write(kTransparency);
    reg.WriteProfileInt(kPrint, QStringLiteral("PrintHeader"), m_bPrintHeader);
    reg.WriteProfileInt(kPrint, QStringLiteral("PrintFooter"), m_bPrintFooter);
    reg.WriteProfileInt(kPrint, QStringLiteral("PrintLineNumbers"), m_bPrintLineNumbers);
    reg.WriteProfileInt(kBackup, QStringLiteral("DeleteOnExit"), m_bBackupDeleteOnExit);
    reg.WriteProfileInt(kBackup, QStringLiteral("Enabled"), m_bBackupEnabled);
    reg.WriteProfileString(kBackup, QStringLiteral("BackupFolder"), m_strBackupFolder);
    reg.WriteProfileInt(kBackup, QStringLiteral("Versions"), m_nBackupVersions);
    reg.WriteProfileInt(kEdit, QStringLiteral("ResetUndoOnSave"), m_bResetUndoOnSave);
    reg.DeleteValue(QStringLiteral("FindReplace"), QStringLiteral("LastSelectedValue"));
    reg.WriteProfileBinary(QStringLiteral("Control Bar State"), QStringLiteral("State"), saveState());
    reg.WriteProfileBinary(kSettings, QStringLiteral("Window Position"), saveGeometry());
    reg.Sync();
}

bool CMainFrame::OnClose() {
    m_searchDialogs->DestroyAll();
    DestroyHexFindDialog();
    SaveSettings();
    return CMDIFrameWnd::OnClose();
}
