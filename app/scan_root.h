// The root of the directory walk, worked out from an argument that did not
// open as a file.
#pragma once

#include <functional>
#include <string>

// Works out the root for a trimmed argument: "." is the current directory,
// "c:\", "c:/" and "c:" are drive roots taken as they are ("c:" gets a "/"),
// "\" is the root directory, and any other name must be a directory the
// walk can take (isDirectory).  False when it names no such root.  Needs no
// file system of its own, so the rules can be tried on any name.
bool workOutScanRoot(const std::string& name, const std::string& currentDir,
                     const std::function<bool(const std::string&)>& isDirectory, std::string& root);
// The same against the real file system and current directory.
bool workOutScanRoot(const std::string& name, std::string& root);
