#pragma once
// The user's tools in menu order, each with a command id from 53000 to 53250, kept in
// "Settings" \ "Tools" of the user key.
#include <QString>
#include <cstdint>
#include <vector>

#include "customize/UserTool.h"

class CUserToolList {
public:
    static constexpr std::uint32_t kFirstCommandId = 53000;
    static constexpr std::uint32_t kLastCommandId = 53250;
    // How many tools the Tools menu holds.
    static constexpr size_t kCapacity = kLastCommandId - kFirstCommandId + 1;

    // Reads the stored tools. A damaged value gives what its whole records hold, and LoadError()
    // says so; the stored value stays as it is until the tools are saved. Records past the menu's
    // capacity are not shown and are stored again after the shown ones, so none is lost; a value
    // of another kind reads as no tools. LoadError() says so in either case.
    void Load();
    // False when the settings could not be written.
    bool Save() const;
    const QString& LoadError() const { return m_strLoadError; }

    // Takes records as stored (as many as the menu holds; any others are forgotten): an id outside the range,
    // or one used twice, gets a free one.
    void SetTools(std::vector<UserTool> tools);
    const std::vector<UserTool>& GetTools() const { return m_tools; }
    int GetCount() const { return static_cast<int>(m_tools.size()); }
    const UserTool& GetTool(int index) const { return m_tools[static_cast<size_t>(index)]; }
    // Null when no tool has the id.
    const UserTool* FindTool(std::uint32_t commandId) const;

    // A new tool with the defaults at the end; its index, or -1 when every command id is taken.
    int AddTool(const QString& title);
    // The command id stays the tool's.
    void SetTool(int index, const UserTool& tool);
    void RemoveTool(int index);
    // Moves a tool one place up (-1) or down (+1); false at either end.
    bool MoveTool(int index, int step);

private:
    std::uint32_t FreeCommandId() const;

    std::vector<UserTool> m_tools;
    // What was stored past the menu's capacity, kept as it came.
    std::vector<UserTool> m_overflow;
    QString m_strLoadError;
};
