#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "text/path_text.h"

namespace {

TEST(ShortenPath, KeepsTheStartAndTheLastComponent) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C:\\DOS", "C:\\DOS"},
        {"C:\\PROGRAMS\\UTILITIES\\NORTON\\BIN", "C:\\PROGRAMS\\..\\BIN"},
        {"C:\\ONE\\TWO\\THREE\\FOUR\\FIVE\\SIX", "C:\\ONE\\TWO\\THREE\\..\\SIX"},
        {"C:\\AAAA\\BBBB\\CCCC\\DDDD\\EEEE\\FFFFFFFFFFFF", "C:\\AAAA\\..\\FFFFFFFFFFFF"},
        {"C:\\A\\VERYLONGDIRECTORYNAMEHERE", "C..\\VERYLONGDIRECTORYNAMEHERE"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZAB", "..ABCDEFGHIJKLMNOPQRSTUVWXYZAB"},
        // 26 characters stay, 27 are shortened.
        {"C:\\ABCDEFGHIJ\\KLMNOPQRST\\X", "C:\\ABCDEFGHIJ\\KLMNOPQRST\\X"},
        {"C:\\ABCDEFGHIJ\\KLMNOPQRSTU\\X", "C:\\ABCDEFGHIJ\\..\\X"},
        // A long last component survives whole, so the result stays long.
        {"C:\\X\\ABCDEFGHIJKLMNOPQRSTUVWXYZ", "C..\\ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        // "/" separates as "\" and ":" do.
        {"/home/someone/projects/vantplot/build", "/home/someone/../build"},
        {"/srv/data/archive/2024/reports/q1", "/srv/data/archive/../q1"},
        {"/a/b", "/a/b"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(shortenPath(input), expected) << input;
}

TEST(UpperCase, OnlyTheBasicLatinLetters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"c:\\dos\\file.txt", "C:\\DOS\\FILE.TXT"},
        {"/home/Someone/.cache", "/HOME/SOMEONE/.CACHE"},
        {"`az{@AZ[", "`AZ{@AZ["},
        {"caf\xc3\xa9 \xe4", "CAF\xc3\xa9 \xe4"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(upperCase(input), expected) << input;
}

}  // namespace
