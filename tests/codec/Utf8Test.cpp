// The one UTF-8 classifier: well-formed sequences, the starts that more bytes may finish, and the
// ill-formed parts that stand for one character each; and where text that continues may be cut.
#include "codec/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using utf8::Form;

struct ClassifyCase {
    std::string bytes;
    Form kind;
    size_t length;
    bool withSurrogates = false;
};

TEST(Utf8, ClassifiesSequencesStartsAndIllFormedParts) {
    const ClassifyCase cases[] = {
        {"A", Form::Valid, 1},
        {"\xC3\xA9x", Form::Valid, 2},
        {"\xE2\x82\xAC", Form::Valid, 3},
        {"\xF0\x9F\x98\x80", Form::Valid, 4},
        {"\xF4\x8F\xBF\xBF", Form::Valid, 4},  // U+10FFFF, the last
        {"\xE2\x82", Form::Incomplete, 2},     // the text ends inside the character
        {"\xF0", Form::Incomplete, 1},
        {"\x80", Form::Invalid, 1},      // a continuation with no lead
        {"\xC0\x80", Form::Invalid, 1},  // overlong
        {"\xC1\xBF", Form::Invalid, 1},
        {"\xE0\x80\x80", Form::Invalid, 1},      // overlong
        {"\xF0\x80\x80\x80", Form::Invalid, 1},  // overlong
        {"\xF4\x90\x80\x80", Form::Invalid, 1},  // past U+10FFFF
        {"\xF5\x80\x80\x80", Form::Invalid, 1},
        {"\xFF", Form::Invalid, 1},
        {"\xE2\x82"
         "A",
         Form::Invalid, 2},  // the part before the break is one character
        {"\xF0\x9F\x98"
         "A",
         Form::Invalid, 3},
        {"\xED\xA0\x80", Form::Invalid, 1},      // a surrogate
        {"\xED\xA0\x80", Form::Valid, 3, true},  // ... unless the caller carries lone surrogates
        {"\xED\x9F\xBF", Form::Valid, 3},
    };
    for (const ClassifyCase& c : cases) {
        const auto* text = reinterpret_cast<const uint8_t*>(c.bytes.data());
        const utf8::FormClass form = utf8::Classify(text, c.bytes.size(), c.withSurrogates);
        EXPECT_EQ(form.kind, c.kind) << testing::PrintToString(c.bytes);
        EXPECT_EQ(form.length, c.length) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8, CompleteLengthLeavesOutOnlyACharacterCutAtTheEnd) {
    const struct {
        std::string bytes;
        size_t complete;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"ab\xC3\xA9", 4},
        {"ab\xC3", 2},
        {"ab\xE2\x82", 2},
        {"ab\xF0\x9F\x98", 2},
        {"\xF0\x9F\x98", 0},
        {"ab\xF0\x9F\x98\x80", 6},
        {"ab\x80\x80\x80\x80", 6},  // no lead in reach: nothing to keep back
        {"ab\xC0", 3},              // a byte that begins no character is not waited for
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::CompleteLength(c.bytes.data(), c.bytes.size()), c.complete)
            << testing::PrintToString(c.bytes);
    }
}

}  // namespace
