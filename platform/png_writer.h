// Writing the screen as a palette PNG: 4 bits a pixel for the 16 colours
// (8 bits for a palette of more than 16).
#pragma once

#include <string>

#include "platform/screen.h"

// Writes the screen to path.  "-" is standard output, and an existing path
// that is no regular file (a device, a FIFO, a terminal) is written to
// directly.  Any other path gets a new temporary file beside it, created
// exclusively and without following links, which is written, synced and
// renamed over path: a failure leaves an existing file as it was and no
// temporary file behind; the new file keeps the old one's permission bits
// (and, as root, its owner and group).  A recorded SIGINT or SIGTERM stops
// the writing, also a write that waits for a reader.  On failure returns
// false with the reason in error.
bool writeScreenPng(const Screen& screen, const std::string& path, std::string& error);
