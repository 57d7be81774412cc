// Writing an output file without harm to what is there: "-" is standard
// output, and an existing path that is no regular file (a device, a FIFO, a
// terminal) or a link to the program's own standard output or error is
// written to directly.  Any other path gets a new temporary file beside it,
// created exclusively and without following links, which is written, synced
// and renamed over path: a failure leaves an existing file as it was and no
// temporary file behind.  A regular file that is replaced hands its
// permission bits, and where the process may give them its owner and group,
// to the new file; a link at path is replaced, never followed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Writes the whole content to the descriptor it is handed; false with the
// reason in error.
using OutputWriter = std::function<bool(int descriptor, std::string& error)>;

// Writes to path as above; the temporary file's name ends in
// temporarySuffix (".png.tmp").  On failure returns false with the reason in
// error.
bool writeOutputSafely(const std::string& path, std::string_view temporarySuffix, const OutputWriter& write,
                       std::string& error);

// Writes all the bytes, waiting for room as long as it takes (a FIFO whose
// reader is slow); a recorded SIGINT or SIGTERM stops the writing.
bool writeAllBytes(int descriptor, std::string_view bytes, std::string& error);
// The same, returning 0, the errno of the write that failed, or EINTR when a
// recorded signal stopped it.  It allocates nothing, so it may run inside a
// C library's callback.
int writeAllOrErrno(int descriptor, const void* bytes, std::size_t length);

// Names (in the target's directory) that the temporary file tries before any
// random one, so a test can plant entries where the file would be made.
void setTemporaryNamesForTests(const std::vector<std::string>& names);
