/*
 * Checks searching, replacing, bookmarking, trimming, tab conversion and line jumps in
 * CTextViewSearch against a real editor. A test builds an editor from a string, hands it to a
 * CTextViewSearch, sets the search flags where they matter and calls the operation, then compares
 * the text, caret, selection or undo state. The flags stay in force for the calls that follow
 * until they are set again. Positions are offsets into the text and lines count from 0, except in
 * GoToLine, which counts from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "SearchTestSupport.h"

namespace {

using searchtest::BookmarkedLines;
using searchtest::MakeEditor;
using searchtest::Text;
using Position = CTextViewSearch::Position;

//                              0         1          2          3
//                              0123456789012345 678901234567890 12345678
constexpr const char* kText = "alpha Beta beta\nalphabet gamma\nbeta end";

// One row of the search table: the search starts at caret, and an expectedStart of -1 stands for
// NOT_FOUND.
struct FindCase {
    // GoogleTest calls PrintTo when it prints a parameter, so a failure names the row instead of
    // dumping its bytes.
    friend void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char* text;
    bool matchCase;
    bool wholeWord;
    bool regex;
    bool up;
    bool wrap;
    Position caret;
    Position expectedStart;
    Position expectedEnd;
};

class FindTextTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTextTest, SelectsTheMatchOrLeavesTheSelection) {
    const FindCase& c = GetParam();
    auto editor = MakeEditor(kText);
    CTextViewSearch search(editor.get());
    editor->SetSel(c.caret, c.caret);
    search.SetSearchFlags(
        SearchOptions{.matchCase = c.matchCase, .wholeWord = c.wholeWord, .regularExpression = c.regex});

    EXPECT_EQ(search.FindText(c.text, c.up, c.wrap), c.expectedStart);
    // A failed search must not move anything, so the bare caret set above has to be where it was.
    if (c.expectedStart == CTextViewSearch::NOT_FOUND) {
        EXPECT_EQ(editor->GetSelectionStart(), c.caret);
        EXPECT_EQ(editor->GetSelectionEnd(), c.caret);
        return;
    }
    EXPECT_EQ(editor->GetSelectionStart(), c.expectedStart);
    EXPECT_EQ(editor->GetSelectionEnd(), c.expectedEnd);
    // The caret sits at the end of the match in both directions: the Up row selects 11 to 15 and
    // leaves it at 15.
    EXPECT_EQ(editor->GetCurrentPos(), c.expectedEnd);
}

// From caret 32 the beta at 31 already lies behind, so WrapsToTheStart goes on at 0 and, with
// Match Case, passes Beta at 6 and takes 11. Searching up from 31 also gives 11, as the match that
// begins at 31 is not behind the caret. WholeWordWraps starts at 1, rejects the alpha in alphabet
// and comes round to 0. An invalid expression and an empty text both count as not found.
INSTANTIATE_TEST_SUITE_P(
    Table, FindTextTest,
    ::testing::Values(
        FindCase{"IgnoresCase", "beta", false, false, false, false, true, 0, 6, 10},
        FindCase{"MatchCase", "beta", true, false, false, false, true, 0, 11, 15},
        FindCase{"FromTheCaret", "beta", true, false, false, false, false, 12, 31, 35},
        FindCase{"WrapsToTheStart", "beta", true, false, false, false, true, 32, 11, 15},
        FindCase{"StopsAtTheEndWithoutWrap", "beta", true, false, false, false, false, 32, -1, -1},
        FindCase{"WholeWordSkipsAlphabet", "alpha", false, true, false, false, false, 1, -1, -1},
        FindCase{"WholeWordWraps", "alpha", false, true, false, false, true, 1, 0, 5},
        FindCase{"Expression", "b[a-z]+t", true, false, true, false, false, 0, 11, 14},
        FindCase{"ExpressionLineStart", "^be", false, false, true, false, false, 1, 31, 33},
        FindCase{"Up", "beta", true, false, false, true, false, 31, 11, 15},
        FindCase{"UpFindsNothingBehindWithoutWrap", "gamma", false, false, false, true, false, 20, -1, -1},
        FindCase{"UpWrapsToTheEnd", "gamma", false, false, false, true, true, 20, 25, 30},
        FindCase{"InvalidExpression", "[", false, false, true, false, true, 3, -1, -1},
        FindCase{"EmptyText", "", false, false, false, false, true, 3, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A request carries its search options as one value; each option reaches the search. The default
// is the find box's plain search down that wraps.
TEST(SearchRequestsTest, EachRequestHonoursTheOptionsItCarries) {
    // A row sets at most one option and leaves the others at their defaults, so it shows the
    // effect of that option alone. With wrap on by default, WholeWord from 1 rejects alphabet and
    // returns to 0.
    struct Case {
        const char* name;
        const char* text;
        SearchOptions options;
        Position caret;
        Position selectedStart;  // -1: not found, the message says so
    } cases[] = {
        {"Default", "beta", SearchOptions{}, 0, 6},
        {"DefaultWraps", "beta", SearchOptions{}, 35, 6},
        {"MatchCase", "beta", SearchOptions{.matchCase = true}, 0, 11},
        {"WholeWord", "alpha", SearchOptions{.wholeWord = true}, 1, 0},
        {"RegularExpression", "b.ta", SearchOptions{.regularExpression = true}, 0, 6},
        {"Up", "beta", SearchOptions{.searchUp = true}, 20, 11},
        {"NoWrap", "beta", SearchOptions{.wrapAround = false}, 35, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new answerer per row limits the count of boxes to that row: one when the text is
        // missing, none otherwise.
        testsupport::MessageBoxAnswerer boxes;
        auto editor = MakeEditor(kText);
        CTextViewSearch search(editor.get());
        editor->SetSel(c.caret, c.caret);
        search::FindInView(search, c.text, c.options);
        EXPECT_EQ(boxes.Texts().size(), c.selectedStart < 0 ? 1u : 0u);
        EXPECT_EQ(editor->GetSelectionStart(), c.selectedStart < 0 ? c.caret : c.selectedStart);
    }

    testsupport::MessageBoxAnswerer boxes;
    auto editor = MakeEditor(kText);
    CTextViewSearch search(editor.get());
    search::MarkAllInView(search, "beta", SearchOptions{.matchCase = true, .wholeWord = true});
    EXPECT_EQ(BookmarkedLines(*editor), (std::vector<int>{0, 2}));
    editor->SetSel(0, 16);
    search::ReplaceInView(search, "beta", "x", SearchOptions{.wholeWord = true, .inSelection = true}, true,
                          -1);
    EXPECT_EQ(Text(*editor), "alpha x x\nalphabet gamma\nbeta end");
}

TEST(TextViewSearchTest, EmptyDocumentFindsAndChangesNothing) {
    auto editor = MakeEditor("");
    CTextViewSearch search(editor.get());
    search.SetSearchFlags(SearchOptions{});
    // The calls report nothing in two ways, NOT_FOUND for a position and 0 for a count or a
    // bookmark result, and they leave no undo step.
    EXPECT_EQ(search.FindText("x", false, true), CTextViewSearch::NOT_FOUND);
    EXPECT_EQ(search.ReplaceAll("x", "y", false, false), 0);
    EXPECT_EQ(search.ReplaceNext("x", "y", false, 0), CTextViewSearch::NOT_FOUND);
    EXPECT_EQ(search.BookmarkAll("x"), 0);
    EXPECT_FALSE(editor->CanUndo());
}

// An empty match at the caret is stepped over, so Find Next moves on from line start to line start.
TEST(TextViewSearchTest, RepeatedFindOfAnEmptyMatchMovesOn) {
    auto editor = MakeEditor(kText);
    CTextViewSearch search(editor.get());
    search.SetSearchFlags(SearchOptions{.regularExpression = true});
    // The caret is at 0, itself a line start, yet the first hit is 16. Then come 31 and, after the
    // wrap, 0. Going up from 0, the wrap gives 31 and the next step 16.
    EXPECT_EQ(search.FindText("^", false, true), 16);
    EXPECT_EQ(search.FindText("^", false, true), 31);
    EXPECT_EQ(search.FindText("^", false, true), 0);
    EXPECT_EQ(search.FindText("^", true, true), 31);
    EXPECT_EQ(search.FindText("^", true, true), 16);
}

TEST(TextViewSearchTest, ReplaceAllIsOneUndoStep) {
    auto editor = MakeEditor("a.b.c.d");
    CTextViewSearch search(editor.get());
    search.SetSearchFlags(SearchOptions{});
    // In a plain search the dot stands for itself, which gives 3; as an expression it would match
    // each of the 7 characters.
    EXPECT_EQ(search.ReplaceAll(".", "--", false, false), 3);
    EXPECT_EQ(Text(*editor), "a--b--c--d");
    editor->Undo();
    EXPECT_EQ(Text(*editor), "a.b.c.d");
    EXPECT_FALSE(editor->CanUndo());
}

TEST(TextViewSearchTest, ReplaceAllOfAbsentTextRecordsNoUndoStep) {
    auto editor = MakeEditor("abc");
    CTextViewSearch search(editor.get());
    search.SetSearchFlags(SearchOptions{});
    // A run without a hit has to keep the user's selection, so one is set here and compared at the
    // end.
    editor->SetSel(1, 2);
    EXPECT_EQ(search.ReplaceAll("zz", "y", false, false), 0);
    EXPECT_EQ(Text(*editor), "abc");
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_EQ(editor->GetSelectionStart(), 1);
    EXPECT_EQ(editor->GetSelectionEnd(), 2);
}

TEST(TextViewSearchTest, ReadOnlyTextIsOnlySearched) {
    auto editor = MakeEditor("foo foo");
    CTextViewSearch search(editor.get());
    editor->SetReadOnly(true);
    search.SetSearchFlags(SearchOptions{});
    // The text occurs twice, but in a read-only editor nothing is replaced and the count is 0.
    EXPECT_EQ(search.ReplaceAll("foo", "", false, false), 0);
    editor->SetSel(0, 3);
    // The selected foo is a match and would otherwise be replaced; here the request just goes on
    // to the next one at 4.
    EXPECT_EQ(search.ReplaceNext("foo", "x", false, 0), 4);
    search.TrimTrailingSpaces();
    EXPECT_EQ(Text(*editor), "foo foo");
}

TEST(TextViewSearchTest, ReplaceAllTakesTheReplacementLiterallyUnlessAskedToExpand) {
    auto editor = MakeEditor("ab ab");
    CTextViewSearch search(editor.get());
    search.SetSearchFlags(SearchOptions{.regularExpression = true});
    // The last argument decides what \1 in the replacement means. When false, the two characters
    // are inserted as they stand; when true, they become the text of the first group, here a.
    EXPECT_EQ(search.ReplaceAll("\\(a\\)b", "[\\1]", false, false), 2);
    EXPECT_EQ(Text(*editor), "[\\1] [\\1]");
    editor->Undo();
    EXPECT_EQ(search.ReplaceAll("\\(a\\)b", "[\\1]", false, true), 2);
    EXPECT_EQ(Text(*editor), "[a] [a]");
}

// One row of the Replace All table. expectedCount is the number of matches handled, which can
// differ from what changes: LineStartWithNothingIsKept counts 2 and alters nothing. A count of -2
// answers a request for the selection when nothing is selected.
struct ReplaceAllCase {
    friend void PrintTo(const ReplaceAllCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char* before;
    const char* find;
    const char* replacement;
    bool regex;
    Position selStart;  // -1: the whole text
    Position selEnd;
    Position expectedCount;
    const char* after;
};

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceAllCase> {};

TEST_P(ReplaceAllTest, ReplacesEachMatchOnceAndUndoesInOneStep) {
    const ReplaceAllCase& c = GetParam();
    auto editor = MakeEditor(c.before);
    CTextViewSearch search(editor.get());
    search.SetSearchFlags(SearchOptions{.regularExpression = c.regex});
    // A bare caret such as 1 to 1 still asks for the selection scope, which is how the
    // NothingSelected row gets its -2.
    const bool inSelection = c.selStart >= 0;
    if (inSelection) editor->SetSel(c.selStart, c.selEnd);

    EXPECT_EQ(search.ReplaceAll(c.find, c.replacement, inSelection, false), c.expectedCount);
    EXPECT_EQ(Text(*editor), c.after);
    // At 0 or below nothing was replaced, so there is no step to take back.
    if (c.expectedCount <= 0) return;
    editor->Undo();
    EXPECT_EQ(Text(*editor), c.before);
    EXPECT_FALSE(editor->CanUndo());
}

// The selection is widened to whole lines: in SelectedLinesOnly, 3 to 7 starts behind the x at 2,
// which is replaced all the same, giving 3. Inserted text is not searched again, so aaa with a
// turned into aa ends after 3 matches, and the ab that forms when ab is cut from aabb stays. Empty
// matches count once per place: the first row has four line starts, the empty last line included,
// and x* in abc matches before each letter but not at the end.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceAllTest,
    ::testing::Values(
        ReplaceAllCase{"LineStartPrefixesEveryLineOnce", "a\n\nb\n", "^", "> ", true, -1, -1, 4,
                       "> a\n> \n> b\n> "},
        ReplaceAllCase{"LineStartWithCrLf", "a\r\n\r\nb", "^", "> ", true, -1, -1, 3, "> a\r\n> \r\n> b"},
        ReplaceAllCase{"LineStartInSelectedLines", "a\nb\nc\nd", "^", "#", true, 3, 5, 2, "a\n#b\n#c\nd"},
        ReplaceAllCase{"LineEndMarksEmptyLinesToo", "a\n\nb", "$", ";", true, -1, -1, 3, "a;\n;\nb;"},
        ReplaceAllCase{"LineStartWithNothingIsKept", "ab\ncd", "^", "", true, -1, -1, 2, "ab\ncd"},
        ReplaceAllCase{"PlainCaretIsALiteral", "a^b", "^", "x", false, -1, -1, 1, "axb"},
        ReplaceAllCase{"SelectedLinesOnly", "x\nx x\nx\nx", "x", "y", false, 3, 7, 3, "x\ny y\ny\nx"},
        ReplaceAllCase{"SelectionOfTheWholeText", "x\nx", "x", "yy", false, 0, 3, 2, "yy\nyy"},
        ReplaceAllCase{"LongerReplacementAtTheEnd", "xx ab", "ab", "abab", false, -1, -1, 1, "xx abab"},
        ReplaceAllCase{"ReplacementHoldsTheText", "aaa", "a", "aa", false, -1, -1, 3, "aaaaaa"},
        ReplaceAllCase{"DeletingJoinsNoNewMatch", "aabb", "ab", "", false, -1, -1, 1, "ab"},
        ReplaceAllCase{"EmptyMatchesInsideALine", "abc", "x*", "-", true, -1, -1, 3, "-a-b-c"},
        ReplaceAllCase{"NothingSelected", "abc", "b", "x", false, 1, 1, -2, "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextViewSearchTest, TrimTrailingSpacesKeepsTheCaretLine) {
    const std::string before = "a  \t\nb\t \r\nc \nlast  ";
    auto editor = MakeEditor(before);
    CTextViewSearch search(editor.get());
    editor->GotoLine(2, false);
    // Options left over from an earlier search must not change what is trimmed.
    search.SetSearchFlags(SearchOptions{.matchCase = true, .wholeWord = true});
    search.TrimTrailingSpaces();
    // Spaces and tabs go in front of \n and of \r\n, which are kept, and also at the end of the
    // text, where no line break follows.
    EXPECT_EQ(Text(*editor), "a\nb\r\nc\nlast");
    EXPECT_EQ(editor->GetCurrentLine(), 2);
    editor->Undo();
    // One Undo brings back all four lines, so the trimming is a single step.
    EXPECT_EQ(Text(*editor), before);
}

TEST(TextViewSearchTest, TabConversionsIgnoreTheLastSearchOptions) {
    auto editor = MakeEditor("\tx\n\t\ty");
    CTextViewSearch search(editor.get());
    editor->GotoLine(1, false);
    search.SetSearchFlags(SearchOptions{.matchCase = true, .wholeWord = true, .regularExpression = true});
    search.TabsToSpaces(4);
    // A tab turns into four spaces, so one gives 4 and two give 8, although an expression search
    // for whole words was set before.
    EXPECT_EQ(Text(*editor), "    x\n        y");
    EXPECT_EQ(editor->GetCurrentLine(), 1);

    editor->SetSel(0, 0);
    search.SetSearchFlags(SearchOptions{.wholeWord = true, .regularExpression = true});
    editor->AddText("   ");
    search.SpacesToTabs(4);
    EXPECT_EQ(Text(*editor), "\t   x\n\t\ty");

    const std::string unchanged = Text(*editor);
    // A width of 0 or below changes nothing.
    search.TabsToSpaces(0);
    search.SpacesToTabs(-1);
    EXPECT_EQ(Text(*editor), unchanged);
}

TEST(TextViewSearchTest, GoToLineClampsToTheText) {
    auto editor = MakeEditor("one\ntwo\nthree\nfour");
    CTextViewSearch search(editor.get());
    // 0 and -7 go to the first line, 999 and 2147483647 to the last, index 3. The Go To dialog
    // passes on numbers beyond the text, so the limit has to be kept here.
    const struct {
        int64_t number;
        Position line;
    } cases[] = {{1, 0}, {3, 2}, {4, 3}, {0, 0}, {-7, 0}, {999, 3}, {2147483647, 3}};
    for (const auto& c : cases) {
        search.GoToLine(c.number);
        EXPECT_EQ(editor->GetCurrentLine(), c.line) << c.number;
        EXPECT_EQ(editor->GetCurrentPos(), editor->PositionFromLine(c.line)) << c.number;
    }
}

// Replace replaces only a selection that is exactly a match; anything else the user selected since
// the last request stays, and the request only finds.
TEST(TextViewSearchTest, ReplaceNextReplacesOnlyASelectedMatch) {
    auto editor = MakeEditor("foo bar foo foo");
    CTextViewSearch search(editor.get());
    search.SetSearchFlags(SearchOptions{.matchCase = true});

    // With a bare caret there is no match to replace: foo at 0 is found and selected, and the text
    // stays.
    Position position = search.ReplaceNext("foo", "X", false, CTextViewSearch::NOT_FOUND);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(Text(*editor), "foo bar foo foo");

    // Now the selection is the match, so it becomes X. The text gets two characters shorter, and
    // the next foo moves from 8 to 6.
    position = search.ReplaceNext("foo", "X", false, position);
    EXPECT_EQ(Text(*editor), "X bar foo foo");
    EXPECT_EQ(position, 6);

    editor->SetSel(2, 5);  // the user selects " ba"
    position = search.ReplaceNext("foo", "X", false, position);
    EXPECT_EQ(Text(*editor), "X bar foo foo");
    EXPECT_EQ(position, 6);

    editor->SetSel(6, 8);  // part of a match is not a match
    // The search goes on from the end of the selection at 8, so it passes the foo at 6 and finds
    // the one at 10.
    position = search.ReplaceNext("foo", "X", false, position);
    EXPECT_EQ(Text(*editor), "X bar foo foo");
    EXPECT_EQ(position, 10);

    // The last foo is replaced, and the search wraps round to the one passed over at 6.
    position = search.ReplaceNext("foo", "X", false, position);
    EXPECT_EQ(Text(*editor), "X bar foo X");
    EXPECT_EQ(position, 6);
    editor->Undo();
    EXPECT_EQ(Text(*editor), "X bar foo foo");
}

TEST(TextViewSearchTest, ReplaceNextHonoursTheFlagsOfTheSelectedMatch) {
    auto editor = MakeEditor("Foo foo");
    CTextViewSearch search(editor.get());
    search.SetSearchFlags(SearchOptions{.matchCase = true});
    editor->SetSel(0, 3);
    // The selected Foo fails Match Case against foo, so it is kept and the search moves on to 4.
    EXPECT_EQ(search.ReplaceNext("foo", "x", false, 0), 4);
    EXPECT_EQ(Text(*editor), "Foo foo");
    search.SetSearchFlags(SearchOptions{.wholeWord = true});
    // 4 to 6 covers the fo in foo. The letters agree, but it is not a whole word and stays.
    editor->SetSel(4, 6);
    search.ReplaceNext("fo", "x", false, 0);
    EXPECT_EQ(Text(*editor), "Foo foo");
}

TEST(TextViewSearchTest, BookmarkAllTogglesEachLineOncePerMatch) {
    auto editor = MakeEditor("x\ntwo x x\nnone\nx here\n");
    CTextViewSearch search(editor.get());
    editor->Call(QsciScintillaBase::SCI_MARKERADD, 3, CMFCScintilla::BOOKMARK_MARKER);
    editor->SetSel(13, 13);
    search.SetSearchFlags(SearchOptions{});
    // The result tells whether something was found and is no count: four matches give 1.
    EXPECT_EQ(search.BookmarkAll("x"), 1);
    EXPECT_EQ(BookmarkedLines(*editor), (std::vector<int>{0}));
    // Marking must not disturb the view, so the caret is at 13 as before and nothing is selected.
    EXPECT_EQ(editor->GetCurrentPos(), 13);
    EXPECT_FALSE(editor->HasSelection());
    EXPECT_EQ(search.BookmarkAll("absent"), 0);
}

// One row of the bookmark table. lines holds the marked lines, counted from 0, and may be empty
// although matches were found, because an even number of toggles cancels out.
struct MarkCase {
    friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char* text;
    const char* find;
    bool regex;
    Position caret;
    std::vector<int> lines;
};

class BookmarkAllTest : public ::testing::TestWithParam<MarkCase> {};

// Overlapping and empty matches end the walk too.
TEST_P(BookmarkAllTest, Terminates) {
    const MarkCase& c = GetParam();
    auto editor = MakeEditor(c.text);
    CTextViewSearch search(editor.get());
    editor->SetSel(c.caret, c.caret);
    search.SetSearchFlags(SearchOptions{.regularExpression = c.regex});
    EXPECT_EQ(search.BookmarkAll(c.find), 1);
    EXPECT_EQ(BookmarkedLines(*editor), c.lines);
    EXPECT_EQ(editor->GetCurrentPos(), c.caret);
}

INSTANTIATE_TEST_SUITE_P(Table, BookmarkAllTest,
                         ::testing::Values(MarkCase{"OverlapFromTheStart", "aaa", "aa", false, 0, {0}},
                                           MarkCase{"OverlapFromInside", "aaa", "aa", false, 1, {}},
                                           MarkCase{"OverlapOnTwoLines", "aaa\nb\naaa", "aa", false, 1, {2}},
                                           MarkCase{
                                               "EveryLineStart", "a\n\nb\nc", "^", true, 0, {0, 1, 2, 3}},
                                           MarkCase{"EveryLineEnd", "a\nb\n", "$", true, 4, {0, 1, 2}},
                                           MarkCase{"OnlyMatchBeforeTheCaret", "ab\ncd", "a", false, 4, {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
