#pragma once
// What the find box and the Find and Replace dialogs ask of the main frame: it routes each request
// to the active view and keeps the one Find and the one Replace dialog.
#include <QString>
#include <cstdint>

#include "search/SearchOptions.h"

class QWidget;
class CAcceleratorTable;

class CSearchHost {
public:
    enum class ViewKind { None, Text, Hex };

    virtual ~CSearchHost() = default;

    virtual void FindInActiveView(const QString& text, const SearchOptions& options) = 0;
    virtual void FindInActiveHexView(const QString& text, const HexSearchOptions& options) = 0;
    virtual void MarkAllInActiveView(const QString& text, const SearchOptions& options) = 0;
    // Returns the position to hand to the next call; -1 for none.
    virtual intptr_t ReplaceInActiveView(const QString& text, const QString& replacement,
                                         const SearchOptions& options, bool replaceAll,
                                         intptr_t position) = 0;

    // Opening one dialog closes the other; opening an open one only focuses it.
    virtual void ShowFindDialog(QWidget* owner, const QString& seed) = 0;
    virtual void ShowReplaceDialog(QWidget* owner, const QString& seed) = 0;
    // A dialog that the user closed forgets itself in the main frame.
    virtual void ClearFindDialog() = 0;
    virtual void ClearReplaceDialog() = 0;
    // The Hex Find dialog that the user closed forgets itself in the main frame.
    virtual void ClearHexFindDialog() {}

    // The kind of the view that has (or last had) the keyboard focus.
    virtual ViewKind GetFocusedViewKind() const = 0;
    // The main frame's shortcuts, from which the dialogs and boxes copy the ones they translate.
    virtual const CAcceleratorTable& GetAcceleratorTable() const = 0;
};
