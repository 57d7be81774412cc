#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct KeyTextCase {
    std::string text;
    Bytes bytes;
};

TEST(KeyText, NamedKeysCountsAndBraces) {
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
        {"{Right 3}", {0, 0x4D, 0, 0x4D, 0, 0x4D}},
        {"{{x", {'{', 'x'}},
        {"a}b", {'a', '}', 'b'}},
        {"", {}},
    };
    for (const KeyTextCase& c : cases) {
        Bytes bytes;
        std::string error;
        EXPECT_TRUE(parseKeyText(c.text, bytes, error)) << c.text << ": " << error;
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
}

TEST(KeyText, LongRepeatIsAllowedUpToTheLimit) {
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(parseKeyText("{Left 10000}", bytes, error)) << error;
    EXPECT_EQ(bytes.size(), 20000u);
}

struct BadKeyTextCase {
    std::string text;
    std::string errorPart;
};

TEST(KeyText, BadTextsSayWhatIsWrong) {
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
        Bytes bytes;
        std::string error;
        EXPECT_FALSE(parseKeyText(c.text, bytes, error)) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " gave: " << error;
    }
}

std::vector<std::string> argv(std::initializer_list<const char*> words) {
    std::vector<std::string> args = {"vp"};
    args.insert(args.end(), words.begin(), words.end());
    return args;
}

TEST(CommandLine, OptionsAndTheArgument) {
    CommandLineResult r = parseCommandLine(argv({"--ega", "--png", "out.png", "--keys", "B", "data.txt", "more"}));
    ASSERT_EQ(r.action, CommandLineAction::Run);
    EXPECT_TRUE(r.line.ega);
    EXPECT_TRUE(r.line.png);
    EXPECT_EQ(r.line.pngPath, "out.png");
    EXPECT_EQ(r.line.keys, Bytes{'B'});
    EXPECT_TRUE(r.line.hasArgument);
    EXPECT_EQ(r.line.argument, "data.txt");
    EXPECT_FALSE(r.line.fullscreen);

    r = parseCommandLine(argv({"data.txt", "--fullscreen"}));
    EXPECT_EQ(r.line.argument, "data.txt");
    EXPECT_TRUE(r.line.fullscreen);

    r = parseCommandLine(argv({"--", "--ega"}));
    EXPECT_EQ(r.line.argument, "--ega");
    EXPECT_FALSE(r.line.ega);

    r = parseCommandLine(argv({"-"}));
    EXPECT_EQ(r.line.argument, "-");

    r = parseCommandLine(argv({}));
    EXPECT_EQ(r.action, CommandLineAction::Run);
    EXPECT_FALSE(r.line.hasArgument);

    EXPECT_EQ(parseCommandLine(argv({"x", "-h"})).action, CommandLineAction::Help);
    EXPECT_EQ(parseCommandLine(argv({"--help"})).action, CommandLineAction::Help);
    EXPECT_EQ(parseCommandLine(argv({"--version"})).action, CommandLineAction::Version);
}

TEST(CommandLine, UsageErrors) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {argv({"--bogus", "x"}), "vp: unknown option --bogus"},
        {argv({"-x"}), "vp: unknown option -x"},
        {argv({"x", "--png"}), "vp: --png needs a value"},
        {argv({"--png", ""}), "vp: --png needs a file name"},
        {argv({"--keys"}), "vp: --keys needs a value"},
        {argv({"--keys", "{Nope}", "x"}), "vp: --keys: unknown key name {Nope}"},
    };
    for (const auto& [args, error] : cases) {
        CommandLineResult r = parseCommandLine(args);
        EXPECT_EQ(r.action, CommandLineAction::UsageError) << error;
        EXPECT_EQ(r.error, error);
    }
}

}  // namespace
