// Texts taken a character at a time: what is one character, and cuts that
// never split one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/utf8.h"

namespace {

// The defaulted comparison lets a whole decoded vector be checked against a table row at once.
struct Decoded {
    char32_t code;
    std::size_t length;
    bool operator==(const Decoded&) const = default;
};

// Steps through the text by the length each character reports. The loop ends only because that
// length is at least 1, even for a byte that begins no character.
std::vector<Decoded> decode(std::string_view text) {
    std::vector<Decoded> characters;
    for (std::size_t at = 0; at < text.size();) {
        const TextCharacter c = characterAt(text, at);
        characters.push_back({c.code, c.length});
        at += c.length;
    }
    return characters;
}

constexpr char32_t Bad = InvalidCharacter;

TEST(Utf8, CharactersAndTheBytesTheyTake) {
    struct Case {
        std::string text;
        std::vector<Decoded> characters;
    };
    // A hex escape takes in every hex digit that follows, so "\xc3" "A" is split into two
    // literals, while the 's' after \xb5 needs no split. The zero byte is built by count because a
    // literal would end at it.
    const std::vector<Case> cases = {
        {"A", {{U'A', 1}}},
        {std::string(1, '\0'), {{0, 1}}},
        {"\xc3\xa9", {{0xE9, 2}}},
        {"\xc2\xb5s", {{0xB5, 2}, {U's', 1}}},
        {"\xe2\x82\xac", {{0x20AC, 3}}},
        {"\xf0\x9f\x98\x80", {{0x1F600, 4}}},
        {"\xf4\x8f\xbf\xbf", {{0x10FFFF, 4}}},
        // Each byte that begins no character is one character of its own.
        {"\xe9t\xe9", {{Bad, 1}, {U't', 1}, {Bad, 1}}},
        {"\x80", {{Bad, 1}}},
        {"\xc3", {{Bad, 1}}},
        {"\xc3" "A", {{Bad, 1}, {U'A', 1}}},
        {"\xe2\x82", {{Bad, 1}, {Bad, 1}}},
        {"\xc0\xaf", {{Bad, 1}, {Bad, 1}}},
        {"\xe0\x80\xaf", {{Bad, 1}, {Bad, 1}, {Bad, 1}}},
        {"\xed\xa0\x80", {{Bad, 1}, {Bad, 1}, {Bad, 1}}},
        {"\xf4\x90\x80\x80", {{Bad, 1}, {Bad, 1}, {Bad, 1}, {Bad, 1}}},
        {"\xf5\xff", {{Bad, 1}, {Bad, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.text), c.characters) << testing::PrintToString(c.text);
        // The count must agree with the walk, so a stray byte adds one here as well.
        EXPECT_EQ(characterCount(c.text), c.characters.size()) << testing::PrintToString(c.text);
    }
}

TEST(Utf8, LeadingCharactersNeverSplitOne) {
    struct Case {
        std::string text;
        std::size_t count;
        std::string kept;
    };
    // Counts are in characters, not bytes: 5 of the first text keeps 6 bytes, because the fifth
    // character takes two. A count past the end keeps the whole text.
    const std::vector<Case> cases = {
        {"Temp\xc3\xa9rature", 7, "Temp\xc3\xa9ra"},
        {"Temp\xc3\xa9rature", 5, "Temp\xc3\xa9"},
        {"Temp\xc3\xa9rature", 4, "Temp"},
        {"Gr\xc3\xb6\xc3\x9f" "e", 7, "Gr\xc3\xb6\xc3\x9f" "e"},
        {"\xe2\x82\xac\xe2\x82\xac", 1, "\xe2\x82\xac"},
        {"\xe9\xe9\xe9", 2, "\xe9\xe9"},
        {"abc", 0, ""},
        {"", 3, ""},
    };
    for (const Case& c : cases) {
        // The count is printed too, since the same text appears with several counts.
        EXPECT_EQ(leadingCharacters(c.text, c.count), c.kept) << testing::PrintToString(c.text) << " " << c.count;
    }
}

}  // namespace
