// Placeholder: the data file reading is being written.
#include "platform/text_file.h"

bool openTextFile(const std::string&, TextFile&) { return false; }
int readTextByte(TextFile&) { return TextFileEnd; }
void closeTextFile(TextFile&) {}
