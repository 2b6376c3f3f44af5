#pragma once
// The program's string table: message texts and resource strings by id.
#include "resources/CommandIds.h"

#include <QString>

namespace res {

inline constexpr UINT IDS_FILE_CREATE_FAILED = 10500;
inline constexpr UINT IDS_TEXT_NOT_FOUND = 10501;
inline constexpr UINT IDS_NO_MORE_BOOKMARKS = 10502;
inline constexpr UINT IDS_EXTENSION_SAVE_FAILED = 10503;
inline constexpr UINT IDS_SELECT_FILTERS_TO_DELETE = 10504;
inline constexpr UINT IDS_PROVIDE_SEARCH_VALUE = 10505;
inline constexpr UINT IDS_PROJECT_FOLDER_NOT_DELETABLE = 10506;
inline constexpr UINT IDS_TEMPLATE_FOLDER_NOT_DELETABLE = 10507;
inline constexpr UINT IDS_FIND_NOTHING_TO_DO = 10508;
inline constexpr UINT IDS_STATUS_POSITION = 130;   // sizes status pane 1
inline constexpr UINT IDS_STATUS_PROGRESS = 131;   // sizes status pane 6
inline constexpr UINT IDS_WORKSPACE_FILTER = 132;  // "Scrivora Project File (*.qpf)|*.qpf||"
inline constexpr UINT IDS_INDICATOR_CAPS = 59137;
inline constexpr UINT IDS_INDICATOR_NUM = 59138;
inline constexpr UINT IDS_INDICATOR_SCRL = 59139;
inline constexpr UINT IDS_INDICATOR_OVR = 59598;
inline constexpr UINT AFX_IDS_APP_TITLE = 57344;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;

// The text of a string id; empty when the table has none. The document strings of the templates
// are the strings of their resource ids (129, 500, 501).
QString LoadString(UINT id);

}  // namespace res
