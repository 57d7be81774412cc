// Standard output for the program's messages.  Tests can capture it.
#pragma once

#include <string>
#include <string_view>

void writeLine(std::string_view text);   // the text and a line end
void writeText(std::string_view text);   // the text alone
// While a capture is set, output goes to it instead of standard output.
void setConsoleCapture(std::string* capture);
