// Texts as characters.  Names, titles and paths are UTF-8, and the screen
// draws and measures them a character at a time, not a byte at a time.
//
// A byte that begins no valid UTF-8 character (a continuation byte on its
// own, a sequence cut short or written too long, a surrogate, a code above
// U+10FFFF) is one character of its own, InvalidCharacter, which the font
// draws as "?": a file written in another encoding still lines up, one
// character a byte.
#pragma once

#include <cstddef>
#include <string_view>

// One character of a text: its code and how many bytes it takes (1 to 4).
struct TextCharacter {
    char32_t code = 0;
    std::size_t length = 1;
};

// The code a byte that begins no valid character stands for.
inline constexpr char32_t InvalidCharacter = 0xFFFD;

// The character that begins at byte `at` (< text.size()).  Constexpr, so
// the font sheet is read with it when the program is built.
constexpr TextCharacter characterAt(std::string_view text, std::size_t at) {
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1FU;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0FU;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07U;
        smallest = 0x10000;
    } else {
        return {InvalidCharacter, 1};
    }
    if (text.size() - at < length) {
        return {InvalidCharacter, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0U) != 0x80U) {
            return {InvalidCharacter, 1};
        }
        code = (code << 6) | (next & 0x3FU);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {InvalidCharacter, 1};
    }
    return {code, length};
}

// The characters a text has, as the screen draws them.
std::size_t characterCount(std::string_view text);

// The first `count` characters of a text (the whole text when it has no
// more): a cut that never splits a character.
std::string_view leadingCharacters(std::string_view text, std::size_t count);
