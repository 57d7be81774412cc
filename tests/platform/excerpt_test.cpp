// A long text of the user's is cut where a note or an error quotes it, so the
// line stays readable whatever was typed.
#include <gtest/gtest.h>

#include <string>

#include "platform/excerpt.h"

namespace {

TEST(Excerpt, CutsLongTextsWithoutSplittingACharacter) {
    struct Case {
        std::string text;
        std::size_t length;
        std::string expected;
    };
    const std::string e = "\xc3\xa9";             // é, 2 bytes
    const std::string clef = "\xf0\x9d\x84\x9e";  // a 4-byte character
    const Case cases[] = {
        {"", 4, ""},
        {"abcd", 4, "abcd"},
        {"abcde", 4, "abcd..."},
        {"ab" + e + "x", 4, "ab" + e + "..."},
        // The cut falls inside é: it moves back to the start of é.
        {"abc" + e, 4, "abc..."},
        {"a" + clef + "b", 4, "a..."},
        {"ab" + clef, 4, "ab..."},
        // Bytes that are no UTF-8 at all are cut at the length.
        {std::string(8, '\x80'), 4, std::string(4, '\x80') + "..."},
        {std::string(30, 'x'), ExcerptLength, std::string(24, 'x') + "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(excerpt(c.text, c.length), c.expected) << c.text;
    }
}

}  // namespace
