/*
 * Reads to the end of a line in two alternating steps: append the buffered run of ordinary bytes,
 * then read one byte, which ends the line, reports an error or belongs to it.
 */
#include "data/text_lines.h"

#include <algorithm>

bool readRestOfLine(TextFile& file, std::string& line, std::size_t maxLength, bool& ended) {
    for (;;) {
        // Take the run of ordinary bytes already in the buffer at once.
        const std::string_view run = bufferedBytes(file);
        const std::size_t length = lineLength(run);
        // Zero, without wrapping, when line already holds more than maxLength bytes.
        const std::size_t room = maxLength - std::min(line.size(), maxLength);
        line.append(run.data(), std::min(length, room));
        skipBufferedBytes(file, length);
        const int c = readTextByte(file);
        if (c == TextFileError) {
            return false;
        }
        if (c == TextFileEnd || c == CtrlZ) {
            ended = true;
            return true;
        }
        if (c == CarriageReturn || c == LineFeed) {
            return true;
        }
        if (line.size() < maxLength) {
            line.push_back(static_cast<char>(c));
        }
    }
}
