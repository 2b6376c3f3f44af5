/*
 * One list holds applied steps below m_nDone and undone ones from it on. Undo and Redo shift that
 * split by one and swap the step's pieces in the table. Record cuts the list there before
 * appending.
 */
#include "nibblestone/EditHistory.h"

namespace nibblestone {

void CEditHistory::Record(Step step) {
    m_steps.resize(m_nDone);
    // Saved at 3 steps and then undone to 1, the saved state goes with the dropped steps; -1
    // matches no count.
    if (m_nSavePoint > static_cast<std::ptrdiff_t>(m_nDone)) m_nSavePoint = -1;
    m_steps.push_back(std::move(step));
    ++m_nDone;
}

bool CEditHistory::CanJoin(std::uint64_t offset, std::uint64_t removedLength) const {
    // Joining right at the save point would alter the saved data while m_nDone, and so IsModified,
    // stayed the same.
    if (!CanUndo() || CanRedo() || m_nSavePoint == static_cast<std::ptrdiff_t>(m_nDone)) return false;
    const Step& last = m_steps.back();
    return last.offset == offset && LengthOf(last.inserted) == removedLength;
}

void CEditHistory::JoinLast(std::vector<Piece> inserted) {
    m_steps.back().inserted = std::move(inserted);
}

EditRange CEditHistory::Undo(CPieceTable& table) {
    if (!CanUndo()) return {};
    const Step& step = m_steps[--m_nDone];
    table.Erase(step.offset, LengthOf(step.inserted));
    table.InsertPieces(step.offset, step.removed);
    return {step.offset, LengthOf(step.removed)};
}

EditRange CEditHistory::Redo(CPieceTable& table) {
    if (!CanRedo()) return {};
    const Step& step = m_steps[m_nDone++];
    table.Erase(step.offset, LengthOf(step.removed));
    table.InsertPieces(step.offset, step.inserted);
    return {step.offset, LengthOf(step.inserted)};
}

void CEditHistory::Clear() {
    m_steps.clear();
    m_steps.shrink_to_fit();
    m_nDone = 0;
    m_nSavePoint = 0;
}

}  // namespace nibblestone
