// Writing the screen as an 8-bit palette PNG.
#pragma once

#include <string>

#include "platform/screen.h"

// Writes the screen to path through a temporary file that is renamed into
// place, so a failure leaves no partial file.  On failure returns false with
// the reason in error.
bool writeScreenPng(const Screen& screen, const std::string& path, std::string& error);
