/*
 * Holds the menu's tools in memory and moves them to and from the settings. Load decodes the
 * stored block, collects what was wrong with it and passes the records through SetTools, which
 * repairs the ids; Save writes them back with the overflow behind them. Each shown tool has an id
 * of its own within the range, and there are exactly as many ids as places, so a free id also
 * means a free place.
 */
#include "customize/UserToolList.h"

#include <QStringList>
#include <algorithm>
#include <set>

#include "common/Registry.h"

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kValue = QStringLiteral("Tools");

bool InRange(std::uint32_t id) {
    return id >= CUserToolList::kFirstCommandId && id <= CUserToolList::kLastCommandId;
}

}  // namespace

void CUserToolList::Load() {
    const common::CRegistryManager reg;
    const QByteArray stored = reg.GetProfileBinary(kSection, kValue);
    usertool::DecodedTools decoded = usertool::DecodeRecords(stored);
    QStringList errors;
    // Only a value of another kind reads as empty: the tools are stored as a byte block.
    if (stored.isEmpty() && reg.HasValue(kSection, kValue)) {
        errors << QStringLiteral(
            "The stored user tools (\"Settings\" \\ \"Tools\") are not a byte block and could not be "
            "read; the stored value is kept until the tools are saved.");
    }
    if (decoded.damaged) {
        errors << QStringLiteral(
                      "The stored user tools (\"Settings\" \\ \"Tools\") are damaged; "
                      "%1 tool(s) could be read.")
                      .arg(decoded.tools.size());
    }
    std::vector<UserTool> overflow;
    // Of 260 stored records the first 251 are shown and the last 9 set aside. The list is already
    // cut when the message is built, so the total is added up from both parts.
    if (decoded.tools.size() > kCapacity) {
        overflow.assign(decoded.tools.begin() + kCapacity, decoded.tools.end());
        decoded.tools.resize(kCapacity);
        errors << QStringLiteral(
                      "%1 stored user tools are more than the Tools menu holds (%2): the last %3 are not "
                      "shown, and stay stored.")
                      .arg(decoded.tools.size() + overflow.size())
                      .arg(kCapacity)
                      .arg(overflow.size());
    }
    m_strLoadError = errors.join(u'\n');
    SetTools(std::move(decoded.tools));
    // Only after SetTools, which clears the overflow.
    m_overflow = std::move(overflow);
}

bool CUserToolList::Save() const {
    const common::CRegistryManager reg;
    // With nothing to keep the value is deleted, not written empty: Load would report an empty
    // value as unreadable.
    if (m_tools.empty() && m_overflow.empty())
        return !reg.HasValue(kSection, kValue) || reg.DeleteValue(kSection, kValue);
    std::vector<UserTool> stored = m_tools;
    // Because the overflow follows the shown tools, its first records move into any places freed
    // by deletions at the next Load.
    stored.insert(stored.end(), m_overflow.begin(), m_overflow.end());
    return reg.WriteProfileBinary(kSection, kValue, usertool::EncodeRecords(stored));
}

void CUserToolList::SetTools(std::vector<UserTool> tools) {
    m_overflow.clear();
    // The cut guarantees that the second loop finds a free id for every tool that needs one.
    tools.resize(std::min(tools.size(), kCapacity));
    std::set<std::uint32_t> taken;
    for (UserTool& tool : tools) {
        if (InRange(tool.nCommandId) && taken.insert(tool.nCommandId).second) continue;
        // 0 is outside the range and marks a tool that still needs an id.
        tool.nCommandId = 0;
    }
    m_tools = std::move(tools);
    // Ids are handed out only once all the kept ones are in m_tools, where FreeCommandId looks.
    // With 53000, 53000, 53001 the second tool gets 53002, not the 53001 that the third one keeps.
    for (UserTool& tool : m_tools) {
        if (tool.nCommandId == 0) tool.nCommandId = FreeCommandId();
    }
}

const UserTool* CUserToolList::FindTool(std::uint32_t commandId) const {
    const auto it = std::find_if(m_tools.begin(), m_tools.end(),
                                 [commandId](const UserTool& tool) { return tool.nCommandId == commandId; });
    return it == m_tools.end() ? nullptr : &*it;
}

std::uint32_t CUserToolList::FreeCommandId() const {
    // Takes the lowest free id, so the id of a deleted tool can be given out again at once.
    for (std::uint32_t id = kFirstCommandId; id <= kLastCommandId; ++id) {
        if (!FindTool(id)) return id;
    }
    return 0;
}

int CUserToolList::AddTool(const QString& title) {
    const std::uint32_t id = FreeCommandId();
    if (id == 0) return -1;
    UserTool tool;
    tool.nCommandId = id;
    tool.strTitle = title;
    m_tools.push_back(std::move(tool));
    return GetCount() - 1;
}

void CUserToolList::SetTool(int index, const UserTool& tool) {
    UserTool& target = m_tools[static_cast<size_t>(index)];
    // Saved before the assignment overwrites it, so whatever id the caller passes in is ignored.
    const std::uint32_t id = target.nCommandId;
    target = tool;
    target.nCommandId = id;
}

void CUserToolList::RemoveTool(int index) {
    m_tools.erase(m_tools.begin() + index);
}

bool CUserToolList::MoveTool(int index, int step) {
    const int to = index + step;
    if (index < 0 || index >= GetCount() || to < 0 || to >= GetCount()) return false;
    std::swap(m_tools[static_cast<size_t>(index)], m_tools[static_cast<size_t>(to)]);
    return true;
}
