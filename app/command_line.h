// The command line: options, the argument, and the --keys text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
    bool hasArgument = false;
    std::string argument;
    bool png = false;
    std::string pngPath;
    std::vector<std::uint8_t> keys;  // key bytes of --keys
    bool ega = false;
    bool fullscreen = false;
};

enum class CommandLineAction { Run, Help, Version, UsageError };

struct CommandLineResult {
    CommandLineAction action = CommandLineAction::Run;
    CommandLine line;
    std::string error;  // one line saying what is wrong, for UsageError
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
// Turns a --keys text into key bytes; false with the reason in error.
bool parseKeyText(const std::string& text, std::vector<std::uint8_t>& bytes, std::string& error);

// The options of the last parse, read by start-up and finishNormally.
extern CommandLine commandLine;
