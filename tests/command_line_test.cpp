/*
 * Checks how key texts and program arguments are parsed, down to the exact wording of many errors.
 * The KeyText tests turn a text into a KeyScript with parseKeyText, install it as the one shared
 * script and read it back byte by byte, so that parser and reader are tested together. The
 * CommandLine tests build a word list with argv, pass it to parseCommandLine and look at the
 * action first, since the parsed fields matter only for a run. Tables of cases cover the limits of
 * counts and numbers from both sides.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "platform/keyboard.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The key bytes a --keys text hands out, one at a time, as waitKey reads them.
Bytes scriptBytes(const std::string& text) {
    KeyScript keys;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. After a failed parse the helper carries on with whatever is in keys.
    EXPECT_TRUE(parseKeyText(text, keys, error)) << text << ": " << error;
    // Replaces the shared script whole, so bytes left by an earlier test don't get into the
    // result.
    setKeyScript(std::move(keys));
    Bytes bytes;
    // Reads until the script is empty, which also leaves nothing behind for the next caller.
    while (scriptedKeysLeft()) {
        bytes.push_back(readScriptedByte());
    }
    return bytes;
}

Bytes repeated(const Bytes& key, std::size_t times) {
    Bytes bytes;
    for (std::size_t i = 0; i < times; ++i) {
        // Appends the key as a unit, so an extended key keeps its two bytes together: {0, 0x4D}
        // twice gives 0, 0x4D, 0, 0x4D.
        bytes.insert(bytes.end(), key.begin(), key.end());
    }
    return bytes;
}

std::string repeatedText(const std::string& text, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// A key text with the flat list of bytes it must give. An extended key takes two of them, a 0 and
// then its scan code.
struct KeyTextCase {
    std::string text;
    Bytes bytes;
};

TEST(KeyText, HandsOutTheKeyBytesInOrder) {
    const Bytes right = {0, 0x4D};
    // Covers the grammar: key names ignore case, a doubled opening brace stands for one brace, and
    // a closing brace outside a name is an ordinary key. So "{{{{{Up}" is two braces followed by
    // Up. The runs of 70000 keys go past 65535, so a count kept in 16 bits would show up, both for
    // a repeated name and for a repeated plain letter.
    const KeyTextCase cases[] = {
        {"bB<", {'b', 'B', '<'}},
        {"{Esc}", {27}},
        {"{esc}{ENTER}{Tab}{Backspace}", {27, 13, 9, 8}},
        {"{Up}{Down}{Left}{Right}", {0, 0x48, 0, 0x50, 0, 0x4B, 0, 0x4D}},
        {"{PgUp}{PgDn}{Home}{End}{Ins}{Del}", {0, 0x49, 0, 0x51, 0, 0x47, 0, 0x4F, 0, 0x52, 0, 0x53}},
        {"{CtrlLeft}{CtrlRight}", {0, 0x73, 0, 0x74}},
        {"{F1}{F10}", {0, 0x3B, 0, 0x44}},
        {"{ShiftF1}{ShiftF10}{CtrlF1}{CtrlF10}", {0, 0x54, 0, 0x5D, 0, 0x5E, 0, 0x67}},
        {"{AltF1}{AltF10}", {0, 0x68, 0, 0x71}},
        {"{AltP}{alta}{AltZ}", {0, 0x19, 0, 0x1E, 0, 0x2C}},
        {"{CtrlA}{CtrlY}{ctrlz}", {1, 25, 26}},
        {"{Right 3}", repeated(right, 3)},
        {"{Esc 2}{Enter 2}", {27, 27, 13, 13}},
        {"{{x", {'{', 'x'}},
        {"{{{{{Up}", {'{', '{', 0, 0x48}},
        {"a}b", {'a', '}', 'b'}},
        {"aab{AltA}", {'a', 'a', 'b', 0, 0x1E}},
        {"{CtrlA}\x01", {1, 1}},
        {"B{Right 2}{Right}x{Left 2}{Up}", {'B', 0, 0x4D, 0, 0x4D, 0, 0x4D, 'x', 0, 0x4B, 0, 0x4B, 0, 0x48}},
        {"{Right 2}{F1}{Right 2}", {0, 0x4D, 0, 0x4D, 0, 0x3B, 0, 0x4D, 0, 0x4D}},
        {"{Left 10000}", repeated({0, 0x4B}, 10000)},
        {repeatedText("{Right 10000}", 7), repeated(right, 70000)},
        {repeatedText("q", 70000) + "{Esc}", []() {
             // Parentheses make 70000 copies of 'q'; braces would be read as a list of two
             // elements.
             Bytes bytes(70000, 'q');
             bytes.push_back(27);
             return bytes;
         }()},
        {"", {}},
    };
    for (const KeyTextCase& c : cases) {
        // Only the first 40 characters are shown, as the longest text has 70005.
        EXPECT_EQ(scriptBytes(c.text), c.bytes) << c.text.substr(0, 40);
    }
}

TEST(KeyText, HugeCountsStayCountsInTheScript) {
    // About the longest text one argument can carry, a hundred million keys.
    std::string text = repeatedText("{Right 10000}", 10000);
    // The text has 13 * 10000 = 130000 characters and stands for 10000 * 10000 keys.
    KeyScript keys;
    std::string error;
    ASSERT_TRUE(parseKeyText(text, keys, error)) << error;
    // One entry for each brace group is the most allowed. Entries may be merged, so the exact
    // number is left open, but a script with one entry per key would fail.
    EXPECT_LE(keys.size(), 10000u);
    std::uint64_t total = 0;
    for (const ScriptedKey& key : keys) {
        EXPECT_TRUE(key.extended);
        EXPECT_EQ(key.code, 0x4D);
        // Adds up the counts instead of reading the keys out, which would take a hundred million
        // reads.
        total += key.count;
    }
    EXPECT_EQ(total, 100000000u);
}

TEST(KeyText, ScriptIsReplacedWhole) {
    setScriptedKeys(Bytes{'a', 'b'});
    // Takes only the first of two keys, so 'b' is still waiting when the next script is installed
    // and must be dropped with the old one.
    EXPECT_EQ(readScriptedByte(), 'a');
    EXPECT_EQ(scriptBytes("{Up}c"), (Bytes{0, 0x48, 'c'}));
    EXPECT_FALSE(scriptedKeysLeft());
    // Reading past the end gives 0 instead of failing, so a caller has to ask scriptedKeysLeft to
    // tell this from the first byte of an extended key.
    EXPECT_EQ(readScriptedByte(), 0);
}

// A text that must be refused and the message expected for it. One test looks for errorPart inside
// the message, the other takes it as the whole message.
struct BadKeyTextCase {
    std::string text;
    std::string errorPart;
};

TEST(KeyText, BadTextsSayWhatIsWrong) {
    // The names sit just outside what is accepted, such as F0 and F11 around F1 to F10, and so do
    // the counts 0 and 10001. A blank after the number is refused too.
    const BadKeyTextCase cases[] = {
        {"{Esc", "unclosed brace"},
        {"ab{", "unclosed brace"},
        {"{Escape}", "unknown key name {Escape}"},
        {"{}", "unknown key name {}"},
        {"{F11}", "unknown key name {F11}"},
        {"{F0}", "unknown key name {F0}"},
        {"{AltF11}", "unknown key name {AltF11}"},
        {"{ShiftA}", "unknown key name {ShiftA}"},
        {"{Right 0}", "bad repeat count"},
        {"{Right 10001}", "bad repeat count"},
        {"{Right x}", "bad repeat count"},
        {"{Right -1}", "bad repeat count"},
        {"{Right 5 }", "bad repeat count"},
    };
    for (const BadKeyTextCase& c : cases) {
        KeyScript keys;
        std::string error;
        EXPECT_FALSE(parseKeyText(c.text, keys, error)) << c.text;
        // The error text is added to the output, since a bare npos wouldn't show what the parser
        // said.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(KeyText, LongBadTextsAreQuotedInPart) {
    // Long enough that quoting it in full would bury the message. The quoted part must be cut and
    // end in three dots, with the closing brace put back where the text had one.
    const std::string tail(100000, 'x');
    const BadKeyTextCase cases[] = {
        {"ab{" + tail, "--keys: unclosed brace in \"{xxxxxxxxxxxxxxxxxxxxxxx...\""},
        {"{" + tail + "}", "--keys: unknown key name {xxxxxxxxxxxxxxxxxxxxxxxx...}"},
        {"{Up " + tail + "}", "--keys: bad repeat count in {Up xxxxxxxxxxxxxxxxxxxxx...} (1 to 10000)"},
    };
    for (const BadKeyTextCase& c : cases) {
        KeyScript keys;
        std::string error;
        EXPECT_FALSE(parseKeyText(c.text, keys, error));
        // Compares the whole message, because the place of the cut is what matters here.
        EXPECT_EQ(error, c.errorPart);
    }
}

// Puts a program name in front, as in a real argument list. The parser must not take it for the
// argument: an empty list of words gives hasArgument false.
std::vector<std::string> argv(std::initializer_list<const char*> words) {
    std::vector<std::string> args = {"vp"};
    args.insert(args.end(), words.begin(), words.end());
    return args;
}

TEST(CommandLine, OptionsAndTheArgument) {
    // Options and plain words are mixed. The first plain word is the argument; further ones are
    // only counted, and the first of them is kept.
    CommandLineResult r = parseCommandLine(argv({"--ega", "--png", "out.png", "--keys", "B", "data.txt", "more"}));
    ASSERT_EQ(r.action, CommandLineAction::Run);
    EXPECT_TRUE(r.line.ega);
    EXPECT_TRUE(r.line.png);
    EXPECT_EQ(r.line.pngPath, "out.png");
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(r.line.keys.size(), 1u);
    EXPECT_EQ(r.line.keys[0].code, 'B');
    EXPECT_TRUE(r.line.hasArgument);
    EXPECT_EQ(r.line.argument, "data.txt");
    EXPECT_EQ(r.line.extraArguments, 1);
    EXPECT_EQ(r.line.firstExtraArgument, "more");
    EXPECT_FALSE(r.line.fullscreen);

    // Options are still recognised after the argument.
    r = parseCommandLine(argv({"data.txt", "--fullscreen"}));
    EXPECT_EQ(r.line.argument, "data.txt");
    EXPECT_TRUE(r.line.fullscreen);
    EXPECT_EQ(r.line.extraArguments, 0);

    // After "--" words are no longer read as options, so "--ega" becomes the argument.
    r = parseCommandLine(argv({"--", "--ega"}));
    EXPECT_EQ(r.line.argument, "--ega");
    EXPECT_FALSE(r.line.ega);

    // The argument is already taken by "a", so the three words after "--" are all extra, even
    // those that look like options.
    r = parseCommandLine(argv({"a", "--", "-b", "--ega", "c"}));
    EXPECT_EQ(r.line.argument, "a");
    EXPECT_FALSE(r.line.ega);
    EXPECT_EQ(r.line.extraArguments, 3);
    EXPECT_EQ(r.line.firstExtraArgument, "-b");

    // A single dash is a plain word, not an option without a name.
    r = parseCommandLine(argv({"-"}));
    EXPECT_EQ(r.line.argument, "-");

    r = parseCommandLine(argv({}));
    EXPECT_EQ(r.action, CommandLineAction::Run);
    EXPECT_FALSE(r.line.hasArgument);

    // Help is found even after an argument, and then decides the action.
    EXPECT_EQ(parseCommandLine(argv({"x", "-h"})).action, CommandLineAction::Help);
    EXPECT_EQ(parseCommandLine(argv({"--help"})).action, CommandLineAction::Help);
    EXPECT_EQ(parseCommandLine(argv({"--version"})).action, CommandLineAction::Version);
}

TEST(CommandLine, DataFileOptions) {
    CommandLineResult r = parseCommandLine(argv({"data.txt"}));
    EXPECT_FALSE(r.line.csv);
    EXPECT_FALSE(r.line.separator);
    EXPECT_TRUE(r.line.columns.empty());
    EXPECT_FALSE(r.line.hasTitle);

    // The columns keep the order they were given in, with ranges spread out: "3,1-2" becomes 3, 1,
    // 2. An empty title still counts as given, which is why hasTitle exists beside title.
    r = parseCommandLine(argv({"--csv", "--columns", "3,1-2", "--title", "", "data.csv"}));
    ASSERT_EQ(r.action, CommandLineAction::Run);
    EXPECT_TRUE(r.line.csv);
    // The separator stays unset when only --csv is given, so that later code can tell this from a
    // chosen one.
    EXPECT_FALSE(r.line.separator);
    EXPECT_EQ(r.line.columns, (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(r.line.hasTitle);
    EXPECT_EQ(r.line.title, "");
    EXPECT_EQ(r.line.argument, "data.csv");

    // --separator alone is enough for the format.
    r = parseCommandLine(argv({"--separator", "blank", "--title", "Rain 2026", "data.txt"}));
    EXPECT_TRUE(r.line.csv);
    EXPECT_EQ(r.line.separator, FieldSeparator::Blanks);
    EXPECT_EQ(r.line.title, "Rain 2026");
    EXPECT_EQ(parseCommandLine(argv({"--separator", ";", "x"})).line.separator, FieldSeparator::Semicolon);

    // --decimal-comma is the format too, with ";" or a tab.
    r = parseCommandLine(argv({"--decimal-comma", "data.csv"}));
    ASSERT_EQ(r.action, CommandLineAction::Run);
    EXPECT_TRUE(r.line.csv);
    EXPECT_TRUE(r.line.decimalComma);
    EXPECT_FALSE(parseCommandLine(argv({"--csv", "data.csv"})).line.decimalComma);
    r = parseCommandLine(argv({"--separator", "tab", "--decimal-comma", "data.csv"}));
    EXPECT_EQ(r.action, CommandLineAction::Run);
    EXPECT_EQ(r.line.separator, FieldSeparator::Tab);

    // --columns works without --csv too.
    r = parseCommandLine(argv({"--columns", "7", "data.txt"}));
    EXPECT_FALSE(r.line.csv);
    EXPECT_EQ(r.line.columns, (std::vector<int>{7}));
}

TEST(CommandLine, DiskScanOptions) {
    // The "-" after --report is taken as its value, although it starts like an option.
    CommandLineResult r = parseCommandLine(argv({"--threads", "16", "--disk-usage", "--report", "-", "/usr"}));
    ASSERT_EQ(r.action, CommandLineAction::Run);
    EXPECT_EQ(r.line.threads, 16);
    EXPECT_TRUE(r.line.diskUsage);
    EXPECT_TRUE(r.line.report);
    EXPECT_EQ(r.line.reportPath, "-");
    EXPECT_EQ(r.line.argument, "/usr");
    r = parseCommandLine(argv({"/usr"}));
    // Zero means that no number was given. It can't be mixed up with a typed 0, which is refused
    // as a usage error.
    EXPECT_EQ(r.line.threads, 0);
    EXPECT_FALSE(r.line.diskUsage);
    EXPECT_FALSE(r.line.report);
}

TEST(CommandLine, UsageErrors) {
    // Each row holds the arguments and the full message. A missing value and an empty one differ:
    // "--png" as the last word needs a value, while "--png" with an empty word needs a file name.
    // The thread counts 0 and 1025 lie just outside the accepted 1 to 1024, and "4x" shows that a
    // number followed by other characters is refused.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {argv({"--bogus", "x"}), "unknown option --bogus"},
        {argv({"-x"}), "unknown option -x"},
        {argv({"x", "--png"}), "--png needs a value"},
        {argv({"--png", ""}), "--png needs a file name"},
        {argv({"--keys"}), "--keys needs a value"},
        {argv({"--keys", "{Nope}", "x"}), "--keys: unknown key name {Nope}"},
        {argv({"--separator", "|", "x"}), "--separator: unknown separator \"|\" (one of , ; tab blank)"},
        {argv({"x", "--separator"}), "--separator needs a value"},
        {argv({"--columns", "0", "x"}),
         "--columns: \"0\": \"0\" is not a column number (1 to 10000) or a range such as 2-4"},
        {argv({"--columns"}), "--columns needs a value"},
        {argv({"x", "--title"}), "--title needs a value"},
        {argv({"x", "--threads"}), "--threads needs a number"},
        {argv({"--threads", "0", "x"}), "--threads: 0 is not a number from 1 to 1024"},
        {argv({"--threads", "1025", "x"}), "--threads: 1025 is not a number from 1 to 1024"},
        {argv({"--threads", "4x", "x"}), "--threads: 4x is not a number from 1 to 1024"},
        {argv({"--threads", "-2", "x"}), "--threads: -2 is not a number from 1 to 1024"},
        {argv({"--report", "", "x"}), "--report needs a file name"},
        {argv({"x", "--report"}), "--report needs a file name"},
        // a comma or a blank cannot separate decimal commas, in either order
        {argv({"--decimal-comma", "--separator", ",", "x"}), "--decimal-comma needs the separator ; or tab"},
        {argv({"--separator", "blank", "--decimal-comma", "x"}), "--decimal-comma needs the separator ; or tab"},
    };
    for (const auto& [args, error] : cases) {
        CommandLineResult r = parseCommandLine(args);
        // The expected message is printed on failure because it identifies the row.
        EXPECT_EQ(r.action, CommandLineAction::UsageError) << error;
        EXPECT_EQ(r.error, error);
    }
}

}  // namespace
