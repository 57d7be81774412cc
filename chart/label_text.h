// The one place that measures and cuts the text of an x label: the font is
// 8 pixels a character, and a text is cut to so many characters.  Counted
// in bytes for now, as the raster draws a byte a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr int CharacterWidth = 8;

inline std::size_t labelLength(std::string_view text) { return text.size(); }
inline int labelWidth(std::string_view text) { return static_cast<int>(labelLength(text)) * CharacterWidth; }
inline std::string cutLabel(std::string_view text, std::size_t characters) {
    return std::string(text.substr(0, characters));
}
