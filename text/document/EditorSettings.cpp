/*
 * Keeps the view, print, backup and edit settings in memory and moves them between the program and
 * the settings store. Tables of names, member pointers and defaults drive the view settings, so
 * restoring, saving and clamping walk the same rows. Values found out of range on restore are
 * replaced and noted, and the notes wait until TakeDamagedValues collects them. The font name
 * lives in m_szFaceName, and the view record's FontStyle must point there whenever the record is
 * replaced.
 */
#include "text/document/EditorSettings.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/Registry.h"
#include "common/Utf8Cut.h"

namespace {

const QString kView = QStringLiteral("ViewSettings");
const QString kPrint = QStringLiteral("PrintSettings");
// The backup store keeps its NextFolderId counter in this section too, so no setting here may take
// that name.
const QString kBackup = QStringLiteral("BackupSettings");
const QString kEdit = QStringLiteral("EditSettings");

constexpr int kMetricMargin = 1500;   // 15 mm in hundredths of a millimetre
constexpr int kImperialMargin = 600;  // 0.6 inch in thousandths of an inch
// Colours hold red in the lowest byte, then green, then blue: kCaretLineBlue is red C1, green D2,
// blue EE.
constexpr std::uint32_t kRed = 0x000000FF;
constexpr std::uint32_t kCaretLineBlue = 0x00EED2C1;

// The integer fields in the order they are read and written, with their defaults and, for the
// numbers that are no switches, their ranges.
struct IntField {
    const char* name;
    std::int32_t ViewSettings::*field;
    std::int32_t def;
    // Null means that the value is taken as stored, with no check and no note.
    const SettingRange* range = nullptr;
};
// The integers are split in two tables because the FontStyle string is read and written between
// them. A row added to either table is restored, saved and, if it has a range, clamped without
// further code.
constexpr IntField kLeadingInts[] = {
    {"WordWrap", &ViewSettings::WordWrap, 0},
    {"Whitespace", &ViewSettings::Whitespace, 0},
    {"LineEndings", &ViewSettings::LineEndings, 0},
    {"CaretLine", &ViewSettings::CaretLine, 0},
    {"LineNumbers", &ViewSettings::LineNumbers, 0},
    {"FontSize", &ViewSettings::FontSize, 10, &kFontSizeRange},
    {"FontBold", &ViewSettings::FontBold, 0},
    {"FontItalic", &ViewSettings::FontItalic, 0},
    {"CodeFolding", &ViewSettings::CodeFolding, 0},
    {"BlockSelect", &ViewSettings::BlockSelect, 0},
    {"LargeTBIcons", &ViewSettings::LargeTBIcons, 1},
};
constexpr IntField kTrailingInts[] = {
    {"TabAsSpaces", &ViewSettings::TabAsSpaces, 1},
    {"TabGuides", &ViewSettings::TabGuides, 0},
    {"TabWidth", &ViewSettings::TabWidth, 4, &kTabWidthRange},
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
// Stands apart from the tables because it is read and written after the colours.
constexpr IntField kTransparency = {"CaretLineTransparency", &ViewSettings::CaretLineTransparency, 255,
                                    &kCaretLineTransparencyRange};

// Keeps the numbers of a record that the options and commands set within their ranges.
void ClampViewNumbers(ViewSettings& settings) {
    const auto clamp = [&](const IntField& f) {
        if (f.range) settings.*f.field = f.range->Clamp(settings.*f.field);
    };
    for (const IntField& f : kLeadingInts) clamp(f);
    for (const IntField& f : kTrailingInts) clamp(f);
    clamp(kTransparency);
}

// Eight digits with leading zeros: 255 becomes "0x000000FF". Only the digits are put in upper
// case, since the prefix is joined afterwards.
QString Hex(std::uint32_t colour) {
    return QStringLiteral("0x") + QString::number(colour, 16).toUpper().rightJustified(8, u'0');
}

}  // namespace

CEditorSettings::CEditorSettings() {
    m_viewSettings.FontStyle = m_szFaceName;
    SetFaceName(QString::fromLatin1(kDefaultFaceName));
}

void CEditorSettings::SetFaceName(const QString& face) {
    // The limit counts bytes, not characters, and leaves one for the terminating zero. Clearing
    // the buffer first supplies that zero and removes the tail of a longer earlier name.
    const QByteArray bytes = common::CutUtf8(face, kFaceNameSize - 1);
    std::memset(m_szFaceName, 0, sizeof m_szFaceName);
    std::memcpy(m_szFaceName, bytes.constData(), static_cast<size_t>(bytes.size()));
}

void CEditorSettings::SetViewSettings(const ViewSettings& settings) {
    m_viewSettings = settings;
    // The copied pointer leads to the caller's text, which may not outlive this call, so it is
    // turned back to the own buffer. The face name in settings is therefore not taken over;
    // SetFaceName changes it.
    m_viewSettings.FontStyle = m_szFaceName;
    ClampViewNumbers(m_viewSettings);
}

std::int32_t CEditorSettings::FlipSwitch(std::int32_t ViewSettings::*field) {
    std::int32_t& value = m_viewSettings.*field;
    // A switch holding some other nonzero number counts as on: 5 becomes 0, and the next flip
    // gives 1.
    value = value == 0 ? 1 : 0;
    return value;
}

void CEditorSettings::SetPrintSwitches(bool header, bool footer, bool lineNumbers) {
    m_print.header = header;
    m_print.footer = footer;
    m_print.lineNumbers = lineNumbers;
}

// The numbers are hundredths of a millimetre when metric is true and thousandths of an inch
// otherwise. Nothing is converted here, so margins and metric must belong together.
void CEditorSettings::SetMargins(const QMargins& margins, bool metric) {
    m_print.margins = margins;
    m_print.metric = metric;
}

void CEditorSettings::SetBackupSettings(const BackupSettings& settings) {
    m_backup = settings;
    // Clamped without a note, unlike a bad number found on restore. The folder is kept as given,
    // not resolved.
    m_backup.versions = kBackupVersionsRange.Clamp(m_backup.versions);
}

QStringList CEditorSettings::TakeDamagedValues() {
    // Hands over the list and leaves an empty one, so each note is delivered once.
    return std::exchange(m_damaged, {});
}

void CEditorSettings::NoteDamaged(const QString& section, const QString& name, const QString& stored,
                                  const QString& used) {
    // One arg call with all four texts fills the places in a single pass, so a "%1" inside a name
    // or value is not replaced again.
    m_damaged << QStringLiteral(
                     "The setting \"%1\" \\ \"%2\" holds %3, which is out of range; Scrivora uses %4.")
                     .arg(section, name, stored, used);
}

std::int32_t CEditorSettings::ReadNumber(const QString& section, const QString& name, std::int32_t def,
                                         const SettingRange* range) {
    const std::int32_t stored = common::CRegistryManager().GetProfileInt(section, name, def);
    if (!range || range->Contains(stored)) return stored;
    // The nearest bound is used in memory only; the stored number stays as it is until Save writes
    // the setting.
    const std::int32_t used = range->Clamp(stored);
    NoteDamaged(section, name, QString::number(stored), QString::number(used));
    return used;
}

std::uint32_t CEditorSettings::ReadColour(const QString& section, const QString& name, std::uint32_t def) {
    const std::uint32_t stored = common::CRegistryManager().GetProfileColor(section, name, def);
    // A colour too high falls back to its default: clamping would give the highest colour, which
    // has nothing to do with the one stored.
    if (stored <= kHighestColour) return stored;
    NoteDamaged(section, name, Hex(stored), Hex(def));
    return def;
}

void CEditorSettings::RestoreViewSettings() {
    const common::CRegistryManager reg;
    const auto read = [&](const IntField& f) {
        m_viewSettings.*f.field = ReadNumber(kView, QString::fromLatin1(f.name), f.def, f.range);
    };
    for (const IntField& f : kLeadingInts) read(f);
    SetFaceName(
        reg.GetProfileString(kView, QStringLiteral("FontStyle"), QString::fromLatin1(kDefaultFaceName)));
    for (const IntField& f : kTrailingInts) read(f);
    for (const ColourField& c : kColours)
        m_viewSettings.*c.field = ReadColour(kView, QString::fromLatin1(c.name), c.def);
    read(kTransparency);
    m_viewSettings.FontStyle = m_szFaceName;
}

void CEditorSettings::RestorePrintSettings(const QLocale& locale) {
    const common::CRegistryManager reg;
    m_print.header = reg.GetProfileInt(kPrint, QStringLiteral("PrintHeader"), 0) != 0;
    m_print.footer = reg.GetProfileInt(kPrint, QStringLiteral("PrintFooter"), 0) != 0;
    m_print.lineNumbers = reg.GetProfileInt(kPrint, QStringLiteral("PrintLineNumbers"), 0) != 0;
    // Unit and margins come from the locale at each restore and are not among the values that Save
    // writes. Both the US and the UK imperial systems count as not metric and get 600 on all four
    // sides.
    m_print.metric = locale.measurementSystem() == QLocale::MetricSystem;
    const int margin = m_print.metric ? kMetricMargin : kImperialMargin;
    m_print.margins = QMargins(margin, margin, margin, margin);
}

// A stored relative backup folder lies inside the user's data folder; an empty one is the default.
void CEditorSettings::RestoreBackupSettings() {
    const common::CRegistryManager reg;
    m_backup.deleteOnExit = reg.GetProfileInt(kBackup, QStringLiteral("DeleteOnExit"), 0) != 0;
    m_backup.enabled = reg.GetProfileInt(kBackup, QStringLiteral("Enabled"), 1) != 0;
    m_backup.versions = ReadNumber(kBackup, QStringLiteral("Versions"), 1, &kBackupVersionsRange);
    // From here on the folder is an absolute path, so a later Save writes that path even where the
    // store held a relative or empty one.
    m_backup.folder =
        CDocumentBackups::ResolveRoot(reg.GetProfileString(kBackup, QStringLiteral("BackupFolder")));
}

void CEditorSettings::RestoreEditSettings() {
    m_bResetUndoOnSave =
        common::CRegistryManager().GetProfileInt(kEdit, QStringLiteral("ResetUndoOnSave"), 1) != 0;
}

void CEditorSettings::Save() const {
    const common::CRegistryManager reg;
    const auto write = [&](const IntField& f) {
        reg.WriteProfileInt(kView, f.name, m_viewSettings.*f.field);
    };
    for (const IntField& f : kLeadingInts) write(f);
    // Decoded as UTF-8 to match the bytes that SetFaceName put in the buffer.
    reg.WriteProfileString(kView, QStringLiteral("FontStyle"), QString::fromUtf8(m_szFaceName));
    for (const IntField& f : kTrailingInts) write(f);
    for (const ColourField& c : kColours) reg.WriteProfileColor(kView, c.name, m_viewSettings.*c.field);
    write(kTransparency);
    // The bool switches are stored as 1 or 0, and restoring takes any nonzero number as on.
    reg.WriteProfileInt(kPrint, QStringLiteral("PrintHeader"), m_print.header);
    reg.WriteProfileInt(kPrint, QStringLiteral("PrintFooter"), m_print.footer);
    reg.WriteProfileInt(kPrint, QStringLiteral("PrintLineNumbers"), m_print.lineNumbers);
    reg.WriteProfileInt(kBackup, QStringLiteral("DeleteOnExit"), m_backup.deleteOnExit);
    reg.WriteProfileInt(kBackup, QStringLiteral("Enabled"), m_backup.enabled);
    reg.WriteProfileString(kBackup, QStringLiteral("BackupFolder"), m_backup.folder);
    reg.WriteProfileInt(kBackup, QStringLiteral("Versions"), m_backup.versions);
    reg.WriteProfileInt(kEdit, QStringLiteral("ResetUndoOnSave"), m_bResetUndoOnSave);
}
