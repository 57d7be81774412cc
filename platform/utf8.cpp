/*
 * Counts and cuts text by stepping from character to character; characterAt gives a length of at
 * least 1, so both loops end.
 */
#include "platform/utf8.h"

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += characterAt(text, at).length) {
        ++count;
    }
    return count;
}

std::string_view leadingCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (; count > 0 && at < text.size(); --count) {
        at += characterAt(text, at).length;
    }
    return text.substr(0, at);
}
