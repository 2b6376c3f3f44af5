#pragma once
// A receiver of commands by id. Handlers are registered per object; OnCmdMsg passes a command or
// an update request along the object's route and says whether anyone took it.
#include "framework/CmdUI.h"

#include <functional>
#include <vector>

class CCmdTarget {
public:
    using CommandHandler = std::function<void()>;
    using CommandRangeHandler = std::function<void(framework::UINT id)>;
    using UpdateHandler = std::function<void(CCmdUI* pCmdUI)>;

    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    void AddCommand(framework::UINT id, CommandHandler handler);
    void AddCommandRange(framework::UINT first, framework::UINT last, CommandRangeHandler handler);
    void AddUpdate(framework::UINT id, UpdateHandler handler);
    void AddUpdateRange(framework::UINT first, framework::UINT last, UpdateHandler handler);

    // With pCmdUI: runs the update handler of the first target on the route that has one (a target
    // with only a command handler enables the command); without: runs the command. False when no
    // target on the route knows the id.
    virtual bool OnCmdMsg(framework::UINT id, CCmdUI* pCmdUI);

protected:
    // This object's own handlers only; a later registration overrides an earlier one, so a derived
    // class's handler wins over its base's.
    bool DispatchOwn(framework::UINT id, CCmdUI* pCmdUI);

private:
    struct CommandEntry {
        framework::UINT first;
        framework::UINT last;
        CommandRangeHandler handler;
    };
    struct UpdateEntry {
        framework::UINT first;
        framework::UINT last;
        UpdateHandler handler;
    };
    std::vector<CommandEntry> m_commands;
    std::vector<UpdateEntry> m_updates;
};
