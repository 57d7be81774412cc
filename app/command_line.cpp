#include "app/command_line.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "data/column_list.h"
#include "platform/key_codes.h"


namespace {

constexpr int MaxRepeat = 10000;

std::string lowerText(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// A key of the --keys text before its count is known.
struct KeyStroke {
    std::uint8_t code;
    bool extended;
};

// Repeats of one key merge into one script entry up to this many.
constexpr int MaxMergedRepeat = 0xFFFF;

// Error messages quote the user's text; a long text is cut so the message
// stays one readable line.
std::string excerpt(std::string_view text) {
    constexpr std::size_t MaxQuoted = 24;
    if (text.size() <= MaxQuoted) {
        return std::string(text);
    }
    return std::string(text.substr(0, MaxQuoted)) + "...";
}

// "f1".."f10" after a prefix, as 0..9.
std::optional<int> functionIndex(std::string_view rest) {
    if (rest.size() < 2 || rest[0] != 'f') {
        return std::nullopt;
    }
    int number = 0;
    auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), number);
    if (ec != std::errc{} || end != rest.data() + rest.size() || number < 1 || number > 10 || rest[1] == '0') {
        return std::nullopt;
    }
    return number - 1;
}

// A single letter after a prefix, as 0..25.
std::optional<int> letterIndex(std::string_view rest) {
    if (rest.size() != 1 || rest[0] < 'a' || rest[0] > 'z') {
        return std::nullopt;
    }
    return rest[0] - 'a';
}

std::optional<KeyStroke> namedKeyStroke(std::string_view name) {
    std::string lower = lowerText(name);
    for (const NamedKey& key : namedKeys) {
        if (lowerText(key.name) == lower) {
            return KeyStroke{key.code, key.extended};
        }
    }
    std::string_view text = lower;
    if (auto f = functionIndex(text)) {
        return KeyStroke{static_cast<std::uint8_t>(ScanF1 + *f), true};
    }
    struct Family {
        std::string_view prefix;
        std::uint8_t firstFunction;
    };
    constexpr Family families[] = {{"shift", ScanShiftF1}, {"ctrl", ScanCtrlF1}, {"alt", ScanAltF1}};
    for (const Family& family : families) {
        if (!text.starts_with(family.prefix)) {
            continue;
        }
        std::string_view rest = text.substr(family.prefix.size());
        if (auto f = functionIndex(rest)) {
            return KeyStroke{static_cast<std::uint8_t>(family.firstFunction + *f), true};
        }
        if (auto letter = letterIndex(rest)) {
            if (family.prefix == "alt") {
                return KeyStroke{letterScanCodes[static_cast<std::size_t>(*letter)], true};
            }
            if (family.prefix == "ctrl") {
                return KeyStroke{static_cast<std::uint8_t>(*letter + 1), false};
            }
        }
    }
    return std::nullopt;
}

void appendStroke(KeyScript& keys, KeyStroke stroke, int count) {
    if (!keys.empty()) {
        ScriptedKey& last = keys.back();
        if (last.code == stroke.code && last.extended == stroke.extended && last.count + count <= MaxMergedRepeat) {
            last.count = static_cast<std::uint16_t>(last.count + count);
            return;
        }
    }
    keys.push_back(ScriptedKey{stroke.code, stroke.extended, static_cast<std::uint16_t>(count)});
}

// The text inside one pair of braces: a name and an optional repeat count.
bool parseBraced(std::string_view inside, KeyScript& keys, std::string& error) {
    std::string_view name = inside;
    int count = 1;
    std::size_t blank = inside.find(' ');
    if (blank != std::string_view::npos) {
        name = inside.substr(0, blank);
        std::string_view countText = inside.substr(blank + 1);
        auto [end, ec] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
        if (ec != std::errc{} || end != countText.data() + countText.size() || count < 1 || count > MaxRepeat) {
            error = "--keys: bad repeat count in {" + excerpt(inside) + "} (1 to " + std::to_string(MaxRepeat) + ")";
            return false;
        }
    }
    std::optional<KeyStroke> stroke = namedKeyStroke(name);
    if (!stroke) {
        error = "--keys: unknown key name {" + excerpt(name) + "}";
        return false;
    }
    appendStroke(keys, *stroke, count);
    return true;
}

constexpr int MaxThreads = 1024;

bool parseThreadCount(std::string_view text, int& threads) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), threads);
    return ec == std::errc{} && end == text.data() + text.size() && threads >= 1 && threads <= MaxThreads;
}

}  // namespace

bool parseKeyText(std::string_view text, KeyScript& keys, std::string& error) {
    keys.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '{') {
            appendStroke(keys, KeyStroke{static_cast<std::uint8_t>(c), false}, 1);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            appendStroke(keys, KeyStroke{'{', false}, 1);
            ++i;
            continue;
        }
        std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) {
            error = "--keys: unclosed brace in \"" + excerpt(text.substr(i)) + "\"";
            return false;
        }
        if (!parseBraced(text.substr(i + 1, close - i - 1), keys, error)) {
            return false;
        }
        i = close;
    }
    return true;
}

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
        } else if (arg == "--decimal-comma") {
            line.decimalComma = true;
            line.csv = true;
        } else {
            result.action = CommandLineAction::UsageError;
            result.error = "unknown option " + arg;
            return result;
        }
    }
    // Decimal commas need a separator that is neither "," nor a blank, which
    // group their thousands.
    if (line.decimalComma && line.separator && *line.separator != FieldSeparator::Semicolon &&
        *line.separator != FieldSeparator::Tab) {
        result.action = CommandLineAction::UsageError;
        result.error = "--decimal-comma needs the separator ; or tab";
    }
    return result;
}
