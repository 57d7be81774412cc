// The current directory of the process.
#pragma once

#include <string>

std::string currentDirectory();
