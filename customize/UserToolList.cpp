#include "customize/UserToolList.h"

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
    const usertool::DecodedTools decoded =
        usertool::DecodeRecords(common::CRegistryManager().GetProfileBinary(kSection, kValue));
    m_strLoadError.clear();
    if (decoded.damaged) {
        m_strLoadError = QStringLiteral(
                             "The stored user tools (\"Settings\" \\ \"Tools\") are damaged; "
                             "%1 tool(s) could be read.")
                             .arg(decoded.tools.size());
    }
    SetTools(decoded.tools);
}

bool CUserToolList::Save() const {
    const common::CRegistryManager reg;
    if (m_tools.empty()) return !reg.HasValue(kSection, kValue) || reg.DeleteValue(kSection, kValue);
    return reg.WriteProfileBinary(kSection, kValue, usertool::EncodeRecords(m_tools));
}

void CUserToolList::SetTools(std::vector<UserTool> tools) {
    const auto count = std::min<size_t>(tools.size(), kLastCommandId - kFirstCommandId + 1);
    tools.resize(count);
    std::set<std::uint32_t> taken;
    for (UserTool& tool : tools) {
        if (InRange(tool.nCommandId) && taken.insert(tool.nCommandId).second) continue;
        tool.nCommandId = 0;
    }
    m_tools = std::move(tools);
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
