/*
 * Links equal lines of two files by storing in each line the index of its partner, then turns the
 * links into sections and one merged listing. MatchLines drives the work: it matches over the
 * whole files, cuts both into runs of linked and unlinked lines, matches again inside gaps that
 * face each other, and repeats while a round links something. Links are only added here, so the
 * rounds come to an end. BuildListing must run last, because it overwrites the states of the
 * sections it reads.
 */
#include "duoscan/LineMatcher.h"

#include "duoscan/EngineError.h"
#include "duoscan/HashTree.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace duoscan {
namespace {

bool IsLinked(const LineList& lines, uint32_t i) {
    return lines[i].partner != NO_LINE;
}

std::unique_ptr<ItemList> NewList() {
    std::unique_ptr<ItemList> list = ItemList::Create();
    if (!list) throw EngineOutOfMemory{};
    return list;
}

CompareSection* AppendSection(ItemList& list, uint32_t first, uint32_t last, Side side, SectionState state) {
    auto* section = Require(list.Append<CompareSection>());
    *section = CompareSection{first, last, side, state, nullptr};
    return section;
}

size_t UnlinkedCount(const LineRange& range) {
    size_t count = 0;
    for (uint32_t i = range.first; i <= range.last; ++i) count += !IsLinked(*range.lines, i);
    return count;
}

// How far ahead the counting loads table slots: the table is far larger than the caches.
constexpr uint32_t kPrefetchDistance = 16;

void CountUnlinked(const LineRange& range, HashTree& tree) {
    const LineList& lines = *range.lines;
    for (uint32_t i = range.first; i <= range.last; ++i) {
        if (range.last - i >= kPrefetchDistance) tree.Prefetch(lines[i + kPrefetchDistance].hash);
        if (!IsLinked(lines, i)) tree.Add(lines[i].hash, i);
    }
}

LineRange RangeOf(const CompareSection* section, LineList& lines) {
    return LineRange{&lines, section->first, section->last};
}

// The section of the sorted right list whose first line is the given one, or nullptr.
CompareSection* SectionStartingAt(const std::vector<CompareSection*>& sorted, uint32_t line) {
    // The list is in line order because BuildSections appends its sections from the first line to
    // the last.
    auto it = std::lower_bound(sorted.begin(), sorted.end(), line,
                               [](const CompareSection* s, uint32_t l) { return s->first < l; });
    return it != sorted.end() && (*it)->first == line ? *it : nullptr;
}

void PairSameSections(ItemList& leftSections, ItemList& rightSections, LineList& left) {
    std::vector<CompareSection*> sorted;
    for (auto* s = static_cast<CompareSection*>(rightSections.First()); s; s = NextItem(s))
        sorted.push_back(s);
    for (auto* l = static_cast<CompareSection*>(leftSections.First()); l; l = NextItem(l)) {
        if (l->state != STATE_SAME) continue;
        CompareSection* r = SectionStartingAt(sorted, left[l->first].partner);
        if (!r || r->state != STATE_SAME) continue;
        l->partner = r;
        r->partner = l;
    }
}

// The right-hand gap that stands where the left gap L stands, or nullptr. Gaps at the start or
// the end of the left file pair only with the gap at the same end of the right file.
CompareSection* CandidateGap(const CompareSection* L, const ItemList& rightSections) {
    const CompareSection* P = PreviousItem(L);
    const CompareSection* N = NextItem(L);
    if ((P && P->state != STATE_SAME) || (N && N->state != STATE_SAME)) return nullptr;
    CompareSection* C = nullptr;
    if (P) {
        if (!P->partner) return nullptr;
        C = NextItem(P->partner);
        if (!C || C->partner) return nullptr;
        // C is the counterpart only when the section after it is the partner of N, or when both
        // gaps end their files. Otherwise the two gaps merely share a left neighbour and are not
        // compared.
        const CompareSection* afterC = NextItem(C);
        if (N ? afterC == nullptr || afterC != N->partner : afterC != nullptr) return nullptr;
        return C;
    }
    if (N) {
        if (!N->partner) return nullptr;
        C = PreviousItem(N->partner);
        if (!C || C->partner || PreviousItem(C) != nullptr) return nullptr;
        return C;
    }
    return static_cast<CompareSection*>(rightSections.First());
}

// The source section is marked as used up, which is how BuildListing learns from a partner that
// the other copy of a run is already in the listing.
void Emit(ItemList& listing, CompareSection* x, SectionState state) {
    AppendSection(listing, x->first, x->last, x->side, state);
    x->state = STATE_EMITTED;
}

uint32_t SizeOf(const CompareSection* s) {
    return s->last - s->first + 1;
}

}  // namespace

// The hash only rules lines out: two lines are the same only when their bytes are.
int LinkLines(LineList& left, uint32_t a, LineList& right, uint32_t b) {
    CompareLine& x = left[a];
    CompareLine& y = right[b];
    // A linked line is not linked again, and both partners are set together. So the runs cut from
    // the left file mirror those cut from the right, which PairSameSections needs to find them by
    // their first line.
    if (x.partner != NO_LINE || y.partner != NO_LINE || x.hash != y.hash) return 0;
    if (std::strcmp(left.Text(a), right.Text(b)) != 0) return 0;
    x.partner = b;
    y.partner = a;
    return 1;
}

int GrowMatch(const LineRange& A, uint32_t a0, const LineRange& B, uint32_t b0) {
    LineList& la = *A.lines;
    LineList& lb = *B.lines;
    int result = 0;
    // Forwards: indexes stop at the line after each range.
    for (int64_t a = a0, b = b0; b <= B.last;) {
        if (!LinkLines(la, static_cast<uint32_t>(a), lb, static_cast<uint32_t>(b))) break;
        result = 1;
        ++a;
        ++b;
        if (a > A.last) break;
    }
    if (!IsLinked(la, a0)) return result;
    // Backwards: indexes stop at the line before each range.
    for (int64_t a = int64_t{a0} - 1, b = int64_t{b0} - 1; a >= A.first && b >= B.first;) {
        if (!LinkLines(la, static_cast<uint32_t>(a), lb, static_cast<uint32_t>(b))) break;
        result = 1;
        --a;
        --b;
    }
    return result;
}

int MatchUniqueLines(MemoryPool& pool, const LineRange& A, const LineRange& B) {
    if (!A.lines || !B.lines || A.lines->Count() == 0 || B.lines->Count() == 0) return 0;
    // The two ends are tried first because their lines need not be unique. With x, x, a against x,
    // x, b the repeated x would fail the count below, yet growing from the start links both pairs.
    int result = GrowMatch(A, A.first, B, B.first);
    result |= GrowMatch(A, A.last, B, B.last);
    HashTree countsA(pool, UnlinkedCount(A));
    HashTree countsB(pool, UnlinkedCount(B));
    CountUnlinked(A, countsA);
    CountUnlinked(B, countsB);
    const LineList& la = *A.lines;
    for (uint32_t x = A.first; x <= A.last; ++x) {
        if (IsLinked(la, x)) continue;
        const uint32_t hash = la[x].hash;
        // The counts date from before this loop and are not lowered as lines get linked. The index
        // from countsB may therefore be linked by now; LinkLines then refuses it and GrowMatch
        // returns 0.
        if (countsA.Count(hash) != 1 || countsB.Count(hash) != 1) continue;
        result |= GrowMatch(A, x, B, *countsB.Payload(hash));
    }
    return result;
}

std::unique_ptr<ItemList> BuildSections(LineList& lines, Side side) {
    std::unique_ptr<ItemList> sections = NewList();
    const uint32_t count = lines.Count();
    const SectionState unlinkedState = side == SIDE_LEFT ? STATE_LEFT_ONLY : STATE_RIGHT_ONLY;
    for (uint32_t r = 0; r < count;) {
        uint32_t q = r;
        if (IsLinked(lines, r)) {
            // A run breaks where the partners stop being consecutive, not only at an unlinked
            // line: partners 4, 5, 9 give a section of two lines and a section of one.
            while (q + 1 < count && IsLinked(lines, q + 1) && lines[q + 1].partner == lines[q].partner + 1)
                ++q;
            AppendSection(*sections, r, q, side, STATE_SAME);
        } else {
            while (q + 1 < count && !IsLinked(lines, q + 1)) ++q;
            AppendSection(*sections, r, q, side, unlinkedState);
        }
        r = q + 1;
    }
    return sections;
}

int PairSections(MemoryPool& pool, ItemList& leftSections, ItemList& rightSections, LineList& left,
                 LineList& right) {
    PairSameSections(leftSections, rightSections, left);
    int result = 0;
    for (auto* L = static_cast<CompareSection*>(leftSections.First()); L; L = NextItem(L)) {
        if (L->state == STATE_SAME) continue;
        const CompareSection* C = CandidateGap(L, rightSections);
        if (!C) continue;
        // Only the lines of the two gaps are counted, so a line repeated across the file can be
        // unique here and start a new match. The sections keep their old bounds and states until
        // MatchLines builds them again.
        result |= MatchUniqueLines(pool, RangeOf(L, left), RangeOf(C, right));
    }
    return result;
}

// Merges the two lists with one cursor each; every step moves at least one of them on. Paired runs
// that meet are written once as the same, while a run that changed its place is written twice, as
// moved right at its place in the right file and as moved left at its place in the left.
std::unique_ptr<ItemList> BuildListing(ItemList& leftSections, ItemList& rightSections) {
    std::unique_ptr<ItemList> listing = NewList();
    auto* r = static_cast<CompareSection*>(leftSections.First());
    auto* s = static_cast<CompareSection*>(rightSections.First());
    for (;;) {
        if (!r) {
            if (!s) break;
            Emit(*listing, s, s->partner ? STATE_MOVED_RIGHT : STATE_RIGHT_ONLY);
            s = NextItem(s);
        } else if (!s) {
            Emit(*listing, r, r->partner ? STATE_MOVED_LEFT : STATE_LEFT_ONLY);
            r = NextItem(r);
        } else if (r->state == STATE_LEFT_ONLY) {
            Emit(*listing, r, STATE_LEFT_ONLY);
            r = NextItem(r);
        } else if (!r->partner) {
            r = NextItem(r);
        } else if (r->partner->state == STATE_EMITTED) {
            Emit(*listing, r, STATE_MOVED_LEFT);
            r = NextItem(r);
        } else if (!s->partner) {
            Emit(*listing, s, s->state);
            s = NextItem(s);
        } else if (s->partner->state == STATE_EMITTED) {
            Emit(*listing, s, STATE_MOVED_RIGHT);
            s = NextItem(s);
        } else if (s == r->partner) {
            Emit(*listing, s, STATE_SAME);
            r->state = STATE_EMITTED;
            r = NextItem(r);
            s = NextItem(s);
        } else if (SizeOf(r) >= SizeOf(s)) {
            // The larger run holds its place and the other counts as moved. With r of 10 lines and
            // s of 3, s is written now and r waits for its own partner to come up.
            Emit(*listing, s, STATE_MOVED_RIGHT);
            s = NextItem(s);
        } else {
            Emit(*listing, r, STATE_MOVED_LEFT);
            r = NextItem(r);
        }
    }
    return listing;
}

void MatchLines(MemoryPool& pool, CompareItem& item) {
    item.listing = NewList();
    if (!item.left || !item.right) return;
    LineList& left = *item.left;
    LineList& right = *item.right;
    const LineRange wholeLeft{&left, 0, left.Count() ? left.Count() - 1 : 0};
    const LineRange wholeRight{&right, 0, right.Count() ? right.Count() - 1 : 0};
    int linked = 0;
    do {
        const int a = MatchUniqueLines(pool, wholeLeft, wholeRight);
        item.rightSections.reset();
        item.leftSections.reset();
        item.leftSections = BuildSections(left, SIDE_LEFT);
        item.rightSections = BuildSections(right, SIDE_RIGHT);
        const int p = PairSections(pool, *item.leftSections, *item.rightSections, left, right);
        // Links made inside gaps change the runs, so p alone is enough for another round. The
        // round that links nothing leaves sections that fit the final links.
        linked = a | p;
    } while (linked);
    item.listing = BuildListing(*item.leftSections, *item.rightSections);
}

}  // namespace duoscan
