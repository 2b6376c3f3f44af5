#pragma once
// Help contexts: a number for everything the user can ask help about, and the page (with its
// anchor) that answers it. A command's context is its id + HID_BASE_COMMAND; a dialog's or a frame's
// is its resource id + HID_BASE_RESOURCE; a pane's is the id of its View command +
// HID_BASE_CONTROL.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace help {

using UINT = std::uint32_t;

inline constexpr UINT HID_BASE_COMMAND = 0x10000;
inline constexpr UINT HID_BASE_RESOURCE = 0x20000;
inline constexpr UINT HID_BASE_CONTROL = 0x50000;

// The page of the table of contents, which every page can reach.
inline constexpr const char* kContentsPage = "index.html";

// "page.html#anchor" (or "page.html") for a context; empty when no page answers it.
QString TopicForContext(UINT contextId);

// A dialog of the program: its resource id and the class that shows it.
struct DialogHelp {
    UINT id;
    const char* className;
};
// Every dialog the program has.
const std::vector<DialogHelp>& Dialogs();
// The dialog id of a window class; 0 when the class is no dialog of the table.
UINT DialogIdOfClass(const char* className);

// The topic of a window class: a dialog of the table, a sheet, a sheet's page or the file dialog;
// empty for any other class.
QString TopicForClass(const char* className);
// The topics of the windows that have no resource id.
QStringList WindowClassTopics();

// Resource ids of the main frame's menu set and the document kinds, whose frames have pages.
const std::vector<UINT>& FrameResourceIds();
// The View command ids of the panes, whose contexts are HID_BASE_CONTROL + id.
const std::vector<UINT>& PaneIds();

}  // namespace help
