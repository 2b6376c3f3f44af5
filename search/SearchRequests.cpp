/*
 * Each request loads its options into the view as search flags, runs the search, and turns the
 * result code into a message box. The flags stay with the view's component, so they have to be set
 * before the search, or those of the previous request would apply.
 */
#include "search/SearchRequests.h"

#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "search/SearchIds.h"
#include "search/TextViewSearch.h"

namespace search {
namespace {
void Inform(const QString& text) {
    platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONINFORMATION);
}

void InformNotFound() {
    Inform(res::LoadString(res::IDS_TEXT_NOT_FOUND));
}
}  // namespace

void FindInView(CTextViewSearch& view, const QString& text, const SearchOptions& options) {
    view.SetSearchFlags(options);
    if (view.FindText(text.toStdString(), options.searchUp, options.wrapAround) == CTextViewSearch::NOT_FOUND)
        InformNotFound();
}

void MarkAllInView(CTextViewSearch& view, const QString& text, const SearchOptions& options) {
    view.SetSearchFlags(options);
    if (view.BookmarkAll(text.toStdString()) == 0) InformNotFound();
}

intptr_t ReplaceInView(CTextViewSearch& view, const QString& text, const QString& replacement,
                       const SearchOptions& options, bool replaceAll, intptr_t position) {
    view.SetSearchFlags(options);
    if (!replaceAll) {
        // The result is the caller's token for the next call: handed back, it lets ReplaceNext
        // replace the match selected now, while -1 makes that call search only.
        const intptr_t next =
            view.ReplaceNext(text.toStdString(), replacement.toStdString(), false, position);
        if (next == CTextViewSearch::NOT_FOUND) InformNotFound();
        return next;
    }
    const intptr_t count =
        view.ReplaceAll(text.toStdString(), replacement.toStdString(), options.inSelection, false);
    if (count == CTextViewSearch::NOTHING_SELECTED) {
        Inform(QString::fromLatin1(kNothingSelected));
    } else {
        // A count of 0 takes this path too, so a text without a match and a read-only one both
        // report "0 occurrence(s) replaced".
        Inform(QString::fromLatin1(kOccurrencesReplaced).arg(count));
    }
    return CTextViewSearch::NOT_FOUND;
}

void FindFromFindBox(CTextViewSearch& view, const QString& text, bool searchUp) {
    if (text.isEmpty()) return;
    view.SetSearchFlags(SearchOptions{});
    // SetSearchFlags reads neither the direction nor the wrapping from the options, so these two
    // arguments alone decide both.
    if (view.FindText(text.toStdString(), searchUp, !searchUp) == CTextViewSearch::NOT_FOUND)
        InformNotFound();
}

}  // namespace search
