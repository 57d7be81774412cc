/*
 * Checks how a --keys text becomes key bytes and what is reported when it cannot be parsed. Good
 * texts mostly go through scriptBytes, which parses them, installs the script in the keyboard
 * module and drains it, so parser and reader are checked together. The installed script is shared
 * by the whole process, and draining it leaves nothing behind for the next case. Bad texts stop at
 * parseKeyText, and only its result and error text are looked at.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/key_text.h"
#include "platform/keyboard.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The key bytes a --keys text hands out, one at a time, as waitKey reads them.
Bytes scriptBytes(const std::string& text) {
    KeyScript keys;
    std::string error;
    // ASSERT_TRUE needs a function returning void, so a failed parse is recorded here and the
    // reading goes on with whatever keys holds.
    EXPECT_TRUE(parseKeyText(text, keys, error)) << text << ": " << error;
    setKeyScript(std::move(keys));
    Bytes bytes;
    // An extended key takes two turns of this loop, first 0 and then its code: "{Up}" gives 0,
    // 0x48.
    while (scriptedKeysLeft()) {
        bytes.push_back(readScriptedByte());
    }
    return bytes;
}

Bytes repeated(const Bytes& key, std::size_t times) {
    Bytes bytes;
    bytes.reserve(key.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        // One byte at a time: GCC 12 misreads a range insert here as an overflow.
        for (std::uint8_t byte : key) {
            bytes.push_back(byte);
        }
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

struct KeyTextCase {
    std::string text;
    Bytes bytes;
};

TEST(KeyText, HandsOutTheKeyBytesInOrder) {
    const Bytes right = {0, 0x4D};
    // A doubled brace stands for one brace, taken from the left: "{{{{{Up}" is two pairs and then
    // {Up}, hence two '{' bytes before 0, 0x48. The 70000-key cases go past 65535, so a 16-bit
    // total would show.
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
             // Parentheses choose the count-and-value constructor; braces would be read as a list
             // of two elements.
             Bytes bytes(70000, 'q');
             bytes.push_back(27);
             return bytes;
         }()},
        {"", {}},
    };
    for (const KeyTextCase& c : cases) {
        // Some texts are tens of thousands of characters long, so a failure prints only the first
        // 40.
        EXPECT_EQ(scriptBytes(c.text), c.bytes) << c.text.substr(0, 40);
    }
}

TEST(KeyText, HugeCountsStayCountsInTheScript) {
    // About the longest text one argument can carry, a hundred million keys.
    std::string text = repeatedText("{Right 10000}", 10000);
    KeyScript keys;
    std::string error;
    ASSERT_TRUE(parseKeyText(text, keys, error)) << error;
    // One entry per group at most; an upper bound leaves the parser free to join equal neighbours.
    EXPECT_LE(keys.size(), 10000u);
    std::uint64_t total = 0;
    for (const ScriptedKey& key : keys) {
        EXPECT_TRUE(key.extended);
        EXPECT_EQ(key.code, 0x4D);
        // The counts are added up instead of draining the script, which would take 200 million
        // reads at two bytes a key.
        total += key.count;
    }
    EXPECT_EQ(total, 100000000u);
}

TEST(KeyText, ScriptIsReplacedWhole) {
    // Only 'a' is read, so 'b' is still waiting when the next script arrives and would come out
    // first if scripts were appended.
    setScriptedKeys(Bytes{'a', 'b'});
    EXPECT_EQ(readScriptedByte(), 'a');
    EXPECT_EQ(scriptBytes("{Up}c"), (Bytes{0, 0x48, 'c'}));
    EXPECT_FALSE(scriptedKeysLeft());
    // An empty script also reads as 0, the lead byte of an extended key, so only scriptedKeysLeft
    // tells the two apart.
    EXPECT_EQ(readScriptedByte(), 0);
}

struct BadKeyTextCase {
    std::string text;
    std::string errorPart;
};

TEST(KeyText, BadTextsSayWhatIsWrong) {
    // The counts 0 and 10001 lie just outside the accepted range of 1 to 10000.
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
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(KeyText, LongBadTextsAreQuotedInPart) {
    const std::string tail(100000, 'x');
    // The quotation starts at the brace at fault, which is why "ab" is absent from the first
    // message.
    const BadKeyTextCase cases[] = {
        {"ab{" + tail, "--keys: unclosed brace in \"{xxxxxxxxxxxxxxxxxxxxxxx...\""},
        {"{" + tail + "}", "--keys: unknown key name {xxxxxxxxxxxxxxxxxxxxxxxx...}"},
        {"{Up " + tail + "}", "--keys: bad repeat count in {Up xxxxxxxxxxxxxxxxxxxxx...} (1 to 10000)"},
    };
    for (const BadKeyTextCase& c : cases) {
        KeyScript keys;
        std::string error;
        EXPECT_FALSE(parseKeyText(c.text, keys, error));
        EXPECT_EQ(error, c.errorPart);
    }
}

}  // namespace
