// Cutting a text of the user's (an argument, an option's value) that a note
// or an error quotes, so the line stays one readable line whatever was typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// An option's value or an unknown option: the longest one a user types by
// hand fits whole.
inline constexpr std::size_t ExcerptLength = 24;
// A file or directory name: whole up to the length one name may have on
// Linux, so the file the user named is recognised.
inline constexpr std::size_t PathExcerptLength = 255;

// The text itself when it has at most length bytes; otherwise its first
// bytes up to length, then "...".  The cut never splits a UTF-8 character.
std::string excerpt(std::string_view text, std::size_t length = ExcerptLength);
