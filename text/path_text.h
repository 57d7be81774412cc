// Paths and names as the charts write them.
#pragma once

#include <string>
#include <string_view>

std::string shortenPath(const std::string& path);
std::string upperCase(const std::string& text);
// The text without its leading and trailing blanks (code 32 only).
std::string trimBlanks(std::string_view text);
