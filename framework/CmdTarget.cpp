/*
 * Stores handlers as inclusive id ranges in two lists, one for commands and one for updates, and
 * finds the one for an id by searching from the newest entry back. A single id is a range whose
 * ends are equal. An update request tries the update list first, then the command list, where a
 * match runs nothing.
 */
#include "framework/CmdTarget.h"

using framework::UINT;

void CCmdTarget::AddCommand(UINT id, CommandHandler handler) {
    m_commands.push_back({id, id, [h = std::move(handler)](UINT) { h(); }});
}

void CCmdTarget::AddCommandRange(UINT first, UINT last, CommandRangeHandler handler) {
    m_commands.push_back({first, last, std::move(handler)});
}

void CCmdTarget::AddUpdate(UINT id, UpdateHandler handler) {
    m_updates.push_back({id, id, std::move(handler)});
}

void CCmdTarget::AddUpdateRange(UINT first, UINT last, UpdateHandler handler) {
    m_updates.push_back({first, last, std::move(handler)});
}

bool CCmdTarget::OnCmdMsg(UINT id, CCmdUI* pCmdUI) {
    return DispatchOwn(id, pCmdUI);
}

bool CCmdTarget::DispatchOwn(UINT id, CCmdUI* pCmdUI) {
    if (pCmdUI) {
        for (auto it = m_updates.rbegin(); it != m_updates.rend(); ++it) {
            const UpdateEntry& e = *it;
            if (id < e.first || id > e.last) continue;
            // Set before the handler runs, so a handler that sets just a check or text leaves the
            // item enabled.
            pCmdUI->Enable(true);
            // The copy stays valid if the handler registers another one and m_updates reallocates.
            const UpdateHandler handler = e.handler;
            handler(pCmdUI);
            return true;
        }
    }
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) {
        const CommandEntry& e = *it;
        if (id < e.first || id > e.last) continue;
        if (pCmdUI) {
            pCmdUI->Enable(true);
            return true;
        }
        // A copy: the command may destroy this object.
        const CommandRangeHandler handler = e.handler;
        handler(id);
        return true;
    }
    return false;
}
