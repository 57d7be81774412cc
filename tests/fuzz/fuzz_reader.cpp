// Any bytes given to the data file reader end in a chart's data or in one of
// the reader's messages with exit code 1; never in a crash or a hang.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/program.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/program_exit.h"
#include "platform/text_file.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& output) {
    std::fprintf(stderr, "fuzz_reader: %s\noutput: \"%s\"\n", what, output.c_str());
    std::abort();
}

bool isDigits(std::string_view text) {
    if (text.empty() || text.front() == '0') {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The error in number: its line number, then the field with no line end; a
// field never holds a blank, a line end or any of "$%,".
bool isNumberError(const std::string& output) {
    const std::string_view head = "Error in number, line ";
    if (output.compare(0, head.size(), head) != 0) {
        return false;
    }
    std::size_t lineEnd = output.find('\n', head.size());
    if (lineEnd == std::string::npos) {
        return false;
    }
    std::string_view number(output.data() + head.size(), lineEnd - head.size());
    if (!isDigits(number) || number.size() > 4 || std::stoi(std::string(number)) > MaxPoints) {
        return false;
    }
    std::string_view field(output.data() + lineEnd + 1, output.size() - lineEnd - 1);
    return field.size() <= 255 && field.find_first_of(" \r\n$%,\x1a") == std::string_view::npos;
}

bool isReaderMessage(const std::string& output) {
    static const char* const messages[] = {
        "Too many sets (columns) of data.  Max = 6.\n",
        "Too many points (lines) of data.  Max = 6428.\n",
        "No points to plot\n",
        "Error reading data file\n",
    };
    for (const char* message : messages) {
        if (output == message) {
            return true;
        }
    }
    return isNumberError(output);
}

void checkChartData(const std::string& output) {
    const int sets = dataSets.setCount;
    const int points = dataSets.pointCount;
    if (!output.empty()) {
        fault("the reader returned after writing", output);
    }
    if (sets < 1 || sets > MaxSets || points < 1 || points > MaxPoints) {
        fault("set or point count out of range", output);
    }
    for (int s = 1; s <= MaxSets; ++s) {
        bool stored = slotHasStorage(s);
        if (stored != (s <= sets)) {
            fault("a slot's storage does not match the set count", output);
        }
        if (!stored) {
            continue;
        }
        if (static_cast<int>(dataSets.slots[static_cast<std::size_t>(s)].size()) != MaxPoints + 1) {
            fault("a data file slot is not of MaxPoints points", output);
        }
        bool anyPresent = false;
        for (int p = 1; p <= MaxPoints; ++p) {
            bool present = pointPresent(s, p);
            anyPresent = anyPresent || present;
            // Fields fill the sets in order, and every line read has one.
            if (p <= points && s == 1 && !present) {
                fault("a line without a first value", output);
            }
            if (present && (p > points || (s > 1 && !pointPresent(s - 1, p)))) {
                fault("a value where the line had no field", output);
            }
            if (present && !(pointValue(s, p) <= 1.7014118346046923e38 && pointValue(s, p) >= -1.7014118346046923e38)) {
                fault("a value out of range", output);
            }
        }
        if (!anyPresent) {
            fault("a set in use without a value", output);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resetAllState();
    if (initGraphics(Mode640x480, PresenterOptions{}) != GraphicsOk) {
        fault("offscreen graphics did not start", "");
    }
    initialiseState();
    program.dataFileName = "fuzz";
    std::string output;
    setConsoleCapture(&output);
    TextFile file;
    openTextMemory(std::string_view(reinterpret_cast<const char*>(data), size), file);
    int exitCode = -1;
    try {
        readDataText(file);
    } catch (const ProgramEnd& end) {
        exitCode = end.exitCode;
    }
    setConsoleCapture(nullptr);
    closeGraphics();
    if (exitCode == -1) {
        checkChartData(output);
    } else if (exitCode != 1 || !isReaderMessage(output)) {
        fault("an unexpected end", output);
    }
    return 0;
}
