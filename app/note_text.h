// A user's text quoted in a note.
#pragma once

#include <string>
#include <string_view>

// The text as it stands, or its first 24 characters and "..." when it is
// longer, so that a note quoting it stays one readable line.
inline std::string excerpt(std::string_view text) {
    constexpr std::size_t MaxQuoted = 24;
    if (text.size() <= MaxQuoted) {
        return std::string(text);
    }
    return std::string(text.substr(0, MaxQuoted)) + "...";
}
