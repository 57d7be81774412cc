// Paths and names as the charts write them.
#pragma once

#include <string>

std::string shortenPath(const std::string& path);
std::string upperCase(const std::string& text);
