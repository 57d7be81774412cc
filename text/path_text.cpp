// Paths and names as the charts write them.  Lengths are in characters
// (UTF-8), as the screen draws them.

#include "text/path_text.h"

#include <string_view>
#include <vector>

#include "platform/utf8.h"

namespace {

constexpr std::size_t MaxPathLength = 26;
// Deleting stops at a separator once the text has fallen below this length.
constexpr std::size_t ShortEnough = 23;

bool isSeparator(std::string_view c) { return c == "\\" || c == "/" || c == ":"; }

std::vector<std::string_view> splitCharacters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterAt(text, at).length;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

// The small letters of Latin-1 whose capitals are Latin-1 too: U+00E0..U+00FE
// but the division sign (ß, ÿ and µ have none there).
bool hasLatin1Capital(char32_t code) { return code >= 0xE0 && code <= 0xFE && code != 0xF7; }

}  // namespace

std::string shortenPath(const std::string& path) {
    if (characterCount(path) <= MaxPathLength) return path;
    std::vector<std::string_view> t = splitCharacters(path);
    // i counts from 1; 0 stands for "in front of the first character".
    std::size_t i = t.size();
    while (i > 0 && !isSeparator(t[i - 1])) --i;
    if (i > 0) --i;
    while (i > 1) {
        if (isSeparator(t[i - 1]) && t.size() < ShortEnough) break;
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(i - 1));
        --i;
    }
    std::string shortened;
    shortened.reserve(path.size());
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (k == i) shortened += "..";
        shortened += t[k];
    }
    if (i == t.size()) shortened += "..";
    return shortened;
}

std::string upperCase(const std::string& text) {
    std::string t;
    t.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const TextCharacter c = characterAt(text, at);
        if (c.code >= 'a' && c.code <= 'z') {
            t += static_cast<char>(c.code - 'a' + 'A');
        } else if (hasLatin1Capital(c.code)) {
            // Both are two bytes, C3 and the second less 0x20.
            t += text[at];
            t += static_cast<char>(text[at + 1] - 0x20);
        } else {
            t.append(text, at, c.length);
        }
        at += c.length;
    }
    return t;
}

std::string trimBlanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::string();
    }
    std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}
