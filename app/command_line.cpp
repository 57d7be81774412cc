#include "app/command_line.h"

#include <charconv>

#include "app/key_text.h"
#include "app/note_text.h"
#include "data/column_list.h"

namespace {

constexpr int MaxThreads = 1024;

bool parseThreadCount(std::string_view text, int& threads) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), threads);
    return ec == std::errc{} && end == text.data() + text.size() && threads >= 1 && threads <= MaxThreads;
}

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLine& line = result.line;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (!isOption) {
            if (!line.hasArgument) {
                line.hasArgument = true;
                line.argument = arg;
            } else if (line.extraArguments++ == 0) {
                line.firstExtraArgument = arg;
            }
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            result.action = CommandLineAction::Help;
            return result;
        } else if (arg == "--version") {
            result.action = CommandLineAction::Version;
            return result;
        } else if (arg == "--png" || arg == "--keys" || arg == "--separator" || arg == "--columns" ||
                   arg == "--title") {
            if (i + 1 >= args.size()) {
                result.action = CommandLineAction::UsageError;
                result.error = arg + " needs a value";
                return result;
            }
            const std::string& value = args[++i];
            if (arg == "--png") {
                if (value.empty()) {
                    result.action = CommandLineAction::UsageError;
                    result.error = "--png needs a file name";
                    return result;
                }
                line.png = true;
                line.pngPath = value;
            } else if (arg == "--separator") {
                line.separator = separatorNamed(value);
                if (!line.separator) {
                    result.action = CommandLineAction::UsageError;
                    result.error = "--separator: unknown separator \"" + excerpt(value) + "\" (one of , ; tab blank)";
                    return result;
                }
                line.csv = true;
            } else if (arg == "--columns") {
                if (!parseColumnList(value, line.columns, result.error)) {
                    result.action = CommandLineAction::UsageError;
                    return result;
                }
            } else if (arg == "--title") {
                line.hasTitle = true;
                line.title = value;
            } else if (!parseKeyText(value, line.keys, result.error)) {
                result.action = CommandLineAction::UsageError;
                return result;
            }
        } else if (arg == "--threads" || arg == "--report") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                result.action = CommandLineAction::UsageError;
                result.error = arg + (arg == "--threads" ? " needs a number" : " needs a file name");
                return result;
            }
            const std::string& value = args[++i];
            if (arg == "--report") {
                line.report = true;
                line.reportPath = value;
            } else if (!parseThreadCount(value, line.threads)) {
                result.action = CommandLineAction::UsageError;
                result.error = "--threads: " + excerpt(value) + " is not a number from 1 to " +
                               std::to_string(MaxThreads);
                return result;
            }
        } else if (arg == "--disk-usage") {
            line.diskUsage = true;
        } else if (arg == "--ega") {
            line.ega = true;
        } else if (arg == "--fullscreen") {
            line.fullscreen = true;
        } else if (arg == "--csv") {
            line.csv = true;
        } else {
            result.action = CommandLineAction::UsageError;
            result.error = "unknown option " + arg;
            return result;
        }
    }
    return result;
}
