// The texts of --help and --version.
#pragma once

#include <string>
#include <vector>

// What vp does, its synopsis, every option (from their table), every key of the key loop (from
// its tables), the exit codes and two examples; no line is over 79 columns.
std::vector<std::string> helpLines();

// The program's name and version ("Vantplot v1.0"), then the version of
// this build ("vp 1.0.0").
std::vector<std::string> versionLines();
