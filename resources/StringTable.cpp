/*
 * Looks a string up by id in a fixed table that is built on the first call, and decodes it from
 * UTF-8 on each call. An id without an entry gives a null QString, with no other sign of failure.
 */
#include "resources/StringTable.h"

#include <map>

namespace res {

QString LoadString(UINT id) {
    // The document strings hold seven fields divided by newlines. Empty fields keep their newline
    // so that later ones stay in place: the text document has an empty first field, then Untitled.
    // The workspace filter is divided by '|' and ends in two of them.
    static const std::map<UINT, const char*> table = {
        {IDR_MAINFRAME, "Scrivora"},
        {IDR_TEXT_DOCUMENT, "\nUntitled\nScrivora\n\n\nText.Document\nText Document"},
        {IDR_HEX_DOCUMENT, "\nHex\n\n\n\nQuirepad.Document\nQuirepad.Document"},
        {IDR_COMPARE_DOCUMENT, "\nCompare\n\n\n\nQuirepad.Document\nQuirepad.Document"},
        {IDS_STATUS_POSITION, "Text Not Found"},
        {IDS_STATUS_PROGRESS, "Nothing To Do"},
        {IDS_WORKSPACE_FILTER, "Scrivora Project File (*.qpf)|*.qpf||"},
        {IDS_INDICATOR_CAPS, "CAP"},
        {IDS_INDICATOR_NUM, "NUM"},
        {IDS_INDICATOR_SCRL, "SCRL"},
        {IDS_INDICATOR_OVR, "INS"},
        {AFX_IDS_APP_TITLE, "Scrivora"},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {IDS_FILE_CREATE_FAILED, "Failed to create a new file when saving the current document"},
        {IDS_TEXT_NOT_FOUND, "The search text was not found"},
        {IDS_NO_MORE_BOOKMARKS, "No more bookmarks have been found"},
        {IDS_EXTENSION_SAVE_FAILED, "Failed to save the file extension"},
        {IDS_SELECT_FILTERS_TO_DELETE, "Please select one or more filters before pressing Delete."},
        {IDS_PROVIDE_SEARCH_VALUE, "Please provide a search value"},
        {IDS_PROJECT_FOLDER_NOT_DELETABLE, "The project folder cannot be deleted."},
        {IDS_TEMPLATE_FOLDER_NOT_DELETABLE, "The template folder cannot be deleted."},
        {IDS_FIND_NOTHING_TO_DO, "Find has nothing to do"},
    };
    const auto it = table.find(id);
    return it == table.end() ? QString() : QString::fromUtf8(it->second);
}

}  // namespace res
