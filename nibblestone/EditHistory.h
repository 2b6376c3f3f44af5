#pragma once
// Undo and redo of a piece table. A step keeps the pieces it removed and the pieces it inserted at
// one offset, never the bytes themselves: undoing a delete of half the file costs a few pieces.
// The history also knows whether the data differs from what was last saved.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "nibblestone/PieceTable.h"

namespace nibblestone {

// Where a change landed: the caret goes to offset, and length bytes there are new.
struct EditRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

class CEditHistory {
public:
    struct Step {
        std::uint64_t offset = 0;
        std::vector<Piece> removed;
        std::vector<Piece> inserted;
    };

    // Records a step that was just applied; the steps that could be redone are dropped.
    void Record(Step step);
    // Whether a step at offset that removes removedLength bytes replaces exactly what the last step
    // inserted, so that the two can be undone as one (the second digit typed into a byte).
    bool CanJoin(std::uint64_t offset, std::uint64_t removedLength) const;
    // Makes the last step end with these pieces instead of its own.
    void JoinLast(std::vector<Piece> inserted);
    bool CanUndo() const { return m_nDone > 0; }
    bool CanRedo() const { return m_nDone < m_steps.size(); }
    // Applies the reverse of the last step to the table; the range holds the restored bytes.
    EditRange Undo(CPieceTable& table);
    EditRange Redo(CPieceTable& table);

    void Clear();
    // Lets change replace the pieces of every step, done or undone (when their source changes).
    template <typename Change>
    void ChangePieces(Change change) {
        for (Step& step : m_steps) {
            change(step.removed);
            change(step.inserted);
        }
    }
    // The current state is the saved one.
    void SetSavePoint() { m_nSavePoint = static_cast<std::ptrdiff_t>(m_nDone); }
    bool IsModified() const { return m_nSavePoint != static_cast<std::ptrdiff_t>(m_nDone); }
    std::size_t StepCount() const { return m_steps.size(); }

private:
    std::vector<Step> m_steps;
    std::size_t m_nDone = 0;
    std::ptrdiff_t m_nSavePoint = 0;  // -1 once the saved state can no longer be reached
};

}  // namespace nibblestone
