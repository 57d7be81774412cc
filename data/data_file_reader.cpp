#include "data/data_file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/program.h"
#include "app/program_end.h"
#include "data/data_sets.h"
#include "data/number_field.h"
#include "platform/console.h"
#include "platform/current_dir.h"
#include "platform/dir_search.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

std::string scanRoot;

namespace {

// The part of a line the format looks at; the rest up to the line end is
// skipped.
constexpr std::size_t MaxLineLength = 255;
constexpr int CtrlZ = 0x1A;
constexpr int CarriageReturn = 0x0D;
constexpr int LineFeed = 0x0A;

// The file is closed however the reading ends, also when the program ends
// from inside it.
struct FileCloser {
    TextFile& file;
    ~FileCloser() { closeTextFile(file); }
};

enum class ReadResult { Line, End, Error };

struct LineSource {
    TextFile& file;
    bool ended = false;  // a Ctrl+Z was met: nothing after it is read
};

// Skips every character of code 32 or less in front of the next line and
// returns the first character of that line.
ReadResult skipToLine(LineSource& source, int& first) {
    if (source.ended) {
        return ReadResult::End;
    }
    for (;;) {
        int c = readTextByte(source.file);
        if (c == TextFileError) {
            return ReadResult::Error;
        }
        if (c == TextFileEnd || c == CtrlZ) {
            source.ended = true;
            return ReadResult::End;
        }
        if (c > ' ') {
            first = c;
            return ReadResult::Line;
        }
    }
}

// Reads the rest of a line that begins with `first`.  A carriage return, a
// line feed, a Ctrl+Z or the end of the file ends it; a line feed after a
// carriage return is left for the next skip, which drops it.
ReadResult readLine(LineSource& source, int first, std::string& line) {
    line.assign(1, static_cast<char>(first));
    for (;;) {
        // Take the run of ordinary bytes already in the buffer at once.
        std::string_view run = bufferedBytes(source.file);
        std::size_t length = 0;
        while (length < run.size() && run[length] != CarriageReturn && run[length] != LineFeed &&
               run[length] != CtrlZ) {
            ++length;
        }
        std::size_t room = MaxLineLength - std::min(line.size(), MaxLineLength);
        line.append(run.data(), std::min(length, room));
        skipBufferedBytes(source.file, length);
        int c = readTextByte(source.file);
        if (c == TextFileError) {
            return ReadResult::Error;
        }
        if (c == TextFileEnd || c == CtrlZ) {
            source.ended = true;
            return ReadResult::Line;
        }
        if (c == CarriageReturn || c == LineFeed) {
            return ReadResult::Line;
        }
        if (line.size() < MaxLineLength) {
            line.push_back(static_cast<char>(c));
        }
    }
}

bool isDroppedCharacter(char c) { return c == '$' || c == '%' || c == ','; }

[[noreturn]] void failNumber(int lineNumber, const std::string& field) {
    // The field follows on its own line with no line end after it.  A signal
    // that came while the file was read is the real end of the run.
    endIfSignalled();
    closeGraphics();
    writeLine("Error in number, line " + std::to_string(lineNumber));
    writeEchoedText(field);
    endProgram(1);
}

// Takes one line apart into fields, stores them at point pointCount and
// returns their number.
int storeLine(std::string& line) {
    std::size_t last = line.find_last_not_of(' ');
    line.resize(last == std::string::npos ? 0 : last + 1);
    line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
    // The dropped characters go only after the leading blanks are gone, so
    // "$ 5" leaves an empty first field.  Dropping them once for the whole
    // line is the same as dropping them before every field.
    line.erase(std::remove_if(line.begin(), line.end(), isDroppedCharacter), line.end());
    std::string_view rest = line;
    int count = 0;
    // The first field is taken even from a line the deletions left empty.
    do {
        if (count > 0) {
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        }
        std::size_t blank = rest.find(' ');
        std::string_view field = rest.substr(0, blank);
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        double value = 0.0;
        if (!parseNumberField(field, value)) {
            failNumber(dataSets.pointCount, std::string(field));
        }
        ++count;
        if (count > MaxSets) {
            failWithMessage("Too many sets (columns) of data.  Max = " + std::to_string(MaxSets) + ".");
        }
        if (!slotHasStorage(count)) {
            prepareSet(count);
        }
        setPoint(count, dataSets.pointCount, value);
    } while (!rest.empty());
    return count;
}

bool isDriveRoot(const std::string& name) {
    return name.size() == 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/');
}

bool isDriveName(const std::string& name) { return name.size() == 2 && name[1] == ':'; }

}  // namespace

void resetReaderState() { scanRoot.clear(); }

std::string trimBlanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::string();
    }
    std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

void readDataText(TextFile& file) {
    FileCloser closer{file};
    drawText(10, 10, "Reading data file . . .");
    dataSets.setCount = 0;
    dataSets.pointCount = 0;
    int greatestCount = 0;
    LineSource source{file};
    std::string line;
    for (;;) {
        // Blocks that are always there at once (a device, a large file) never
        // make the read wait, so the signals are also looked at every line.
        endIfSignalled();
        int first = 0;
        ReadResult skipped = skipToLine(source, first);
        if (skipped == ReadResult::End) {
            break;
        }
        if (skipped == ReadResult::Error || readLine(source, first, line) == ReadResult::Error) {
            failWithMessage("Error reading data file");
        }
        if (dataSets.pointCount >= MaxPoints) {
            failWithMessage("Too many points (lines) of data.  Max = " + std::to_string(MaxPoints) + ".");
        }
        ++dataSets.pointCount;
        greatestCount = std::max(greatestCount, storeLine(line));
    }
    closeTextFile(file);
    dataSets.setCount = greatestCount;
    if (dataSets.pointCount == 0) {
        failWithMessage("No points to plot");
    }
}

bool workOutScanRoot(const std::string& name, std::string& root) {
    // The drive forms are taken as they are and never checked: on this system
    // such a root usually does not exist, and the scan then finds no files.
    if (name == ".") {
        root = currentDirectory();
    } else if (isDriveRoot(name)) {
        root = name;
    } else if (isDriveName(name)) {
        root = name + "/";
    } else if (name == "\\") {
        root = "/";
    } else {
        SearchRecord record;
        if (name.empty() || findFirstDirectory(name, record) != SearchOk) {
            return false;
        }
        root = name;
    }
    return true;
}

void scanDirectoryArgument(const std::string& name, int openError) {
    std::string root;
    if (!workOutScanRoot(name, root)) {
        // Why the file did not open; a directory the walk cannot take has no
        // reason worth telling beyond the message itself.
        if (openError != 0 && openError != EISDIR && !name.empty()) {
            endIfSignalled();
            writeNote(name + ": " + std::strerror(openError));
        }
        failWithMessage("Data file not found");
    }
    scanRoot = root;
}

void readDataFile() {
    program.dataFileName = trimBlanks(program.dataFileName);
    TextFile file;
    if (!openTextFile(program.dataFileName, file)) {
        scanDirectoryArgument(program.dataFileName, file.openError);
        return;
    }
    readDataText(file);
}
