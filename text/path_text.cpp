// Placeholder: path texts are being written.
#include "text/path_text.h"

std::string shortenPath(const std::string& path) { return path; }
std::string upperCase(const std::string& text) { return text; }
