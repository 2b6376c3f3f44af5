/*
 * Holds the toolbars as an ordered list of names with button ids. Entry 0 is "Standard Buttons",
 * which can be edited but not renamed or removed; the user's toolbars follow it. Load rebuilds the
 * list from the settings and Save replaces the whole stored section. Names are compared without
 * regard to case when toolbars are loaded, added or renamed.
 */
#include "customize/ToolbarLayout.h"

#include <QStringList>
#include <algorithm>

#include "common/Registry.h"

namespace {

const QString kSection = QStringLiteral("Toolbars");
constexpr QChar kIdSeparator = u',';

bool IsCatalogued(res::UINT command) {
    const auto& catalog = res::CommandCatalog();
    return std::any_of(catalog.begin(), catalog.end(),
                       [command](const res::CommandInfo& info) { return info.id == command; });
}

QString ButtonsText(const std::vector<res::UINT>& buttons) {
    QStringList ids;
    for (res::UINT id : buttons) ids << QString::number(id);
    return ids.join(kIdSeparator);
}

}  // namespace

// The local static is built on first use, so the name is ready whenever a layout is constructed.
const QString& CToolbarLayout::StandardName() {
    static const QString name = QStringLiteral("Standard Buttons");
    return name;
}

CToolbarLayout::CToolbarLayout() : CToolbarLayout(res::ToolbarButtons(res::IDR_TOOLBAR_LARGE)) {}

CToolbarLayout::CToolbarLayout(std::vector<res::UINT> standard)
    : m_shipped(std::move(standard)), m_toolbars{{StandardName(), m_shipped}} {}

void CToolbarLayout::Load() {
    m_toolbars = {{StandardName(), m_shipped}};
    m_strLoadError.clear();
    const common::CRegistryManager reg;
    int unreadable = 0;
    for (const QString& name : reg.EnumValues(kSection)) {
        // A stored name that differs only in case still fills entry 0, which keeps its own
        // spelling; Save compares that spelling exactly.
        const bool standard = name.compare(StandardName(), Qt::CaseInsensitive) == 0;
        std::vector<res::UINT> buttons =
            ReadButtons(reg.GetProfileString(kSection, name), standard, unreadable);
        if (standard)
            m_toolbars.front().buttons = std::move(buttons);
        else
            m_toolbars.push_back({name, std::move(buttons)});
    }
    if (unreadable > 0) {
        m_strLoadError =
            QStringLiteral("%1 stored toolbar button(s) (\"Toolbars\") could not be read and are left out.")
                .arg(unreadable);
    }
}

// The counter is passed in so that it adds up over all toolbars. The text "0,x,,0" gives two zeros
// and one unreadable part: "x" is counted, while the empty part is skipped without counting.
std::vector<res::UINT> CToolbarLayout::ReadButtons(const QString& text, bool standard,
                                                   int& unreadable) const {
    std::vector<res::UINT> buttons;
    bool findBox = false;
    for (const QString& part : text.split(kIdSeparator, Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const res::UINT id = part.trimmed().toUInt(&isNumber);
        // The find box is let in without a catalogue entry once, and just on the standard toolbar;
        // otherwise its id has to pass the catalogue check like the rest. An id of 0 needs no
        // entry.
        const bool usableFindBox = id == res::ID_FIND_COMBO && standard && !findBox;
        if (!isNumber || (id != 0 && !usableFindBox && !IsCatalogued(id))) {
            ++unreadable;
            continue;
        }
        findBox |= id == res::ID_FIND_COMBO;
        buttons.push_back(id);
    }
    return buttons;
}

bool CToolbarLayout::Save() const {
    const common::CRegistryManager reg;
    bool saved = true;
    // Everything is deleted first, or a renamed or removed toolbar would come back at the next
    // Load.
    for (const QString& name : reg.EnumValues(kSection)) saved &= reg.DeleteValue(kSection, name);
    for (const ToolbarButtons& toolbar : m_toolbars) {
        // An unchanged standard toolbar is not stored, so Load takes the shipped buttons. An empty
        // user toolbar is written with empty text and so is kept.
        if (toolbar.strName == StandardName() && toolbar.buttons == m_shipped) continue;
        saved &= reg.WriteProfileString(kSection, toolbar.strName, ButtonsText(toolbar.buttons));
    }
    return saved;
}

// Allows 0 on any existing toolbar, as often as wanted. The find box may go on toolbar 0 alone,
// and not if it is already there.
bool CToolbarLayout::CanHold(int index, res::UINT command) const {
    if (index < 0 || index >= GetCount()) return false;
    if (command == 0) return true;
    if (command != res::ID_FIND_COMBO) return IsCatalogued(command);
    const std::vector<res::UINT>& buttons = GetToolbar(index).buttons;
    return index == 0 && std::find(buttons.begin(), buttons.end(), command) == buttons.end();
}

// The toolbar at except is left out of the check, so RenameToolbar can change "Mine" to "mine"
// without meeting its own old name.
bool CToolbarLayout::IsNameTaken(const QString& name, int except) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (i != except && GetToolbar(i).strName.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Returns the new toolbar's index, or -1 when the trimmed name is empty or taken.
int CToolbarLayout::AddToolbar(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || IsNameTaken(trimmed)) return -1;
    m_toolbars.push_back({trimmed, {}});
    return GetCount() - 1;
}

bool CToolbarLayout::RenameToolbar(int index, const QString& name) {
    const QString trimmed = name.trimmed();
    // Index 0 is refused here as well as negative ones, which protects the standard toolbar.
    if (index <= 0 || index >= GetCount() || trimmed.isEmpty() || IsNameTaken(trimmed, index)) return false;
    m_toolbars[static_cast<size_t>(index)].strName = trimmed;
    return true;
}

// Later toolbars move down by one: after removing 1 of three, the former 2 is 1, so indexes kept
// by callers must be renewed.
bool CToolbarLayout::RemoveToolbar(int index) {
    if (index <= 0 || index >= GetCount()) return false;
    m_toolbars.erase(m_toolbars.begin() + index);
    return true;
}

// The index must be from 0 to GetCount() - 1. The buttons are stored as given; CanHold is the test
// for what may be among them.
void CToolbarLayout::SetButtons(int index, std::vector<res::UINT> buttons) {
    m_toolbars[static_cast<size_t>(index)].buttons = std::move(buttons);
}

void CToolbarLayout::ResetStandard() {
    m_toolbars.front().buttons = m_shipped;
}

// Keeps entry 0 with its current buttons, changed or not; ResetStandard is what restores those.
void CToolbarLayout::RemoveUserToolbars() {
    m_toolbars.resize(1);
}
