// Paths and names as the charts write them.

#include "text/path_text.h"

namespace {

constexpr std::size_t MaxPathLength = 26;
// Deleting stops at a separator once the text has fallen below this length.
constexpr std::size_t ShortEnough = 23;

bool isSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

}  // namespace

std::string shortenPath(const std::string& path) {
    if (path.size() <= MaxPathLength) return path;
    std::string t = path;
    // i counts from 1; 0 stands for "in front of the first character".
    std::size_t i = t.find_last_of("\\/:");
    i = i == std::string::npos ? 0 : i + 1;
    if (i > 0) --i;
    while (i > 1) {
        if (isSeparator(t[i - 1]) && t.size() < ShortEnough) break;
        t.erase(i - 1, 1);
        --i;
    }
    t.insert(i, "..");
    return t;
}

std::string upperCase(const std::string& text) {
    std::string t = text;
    for (char& c : t) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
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
