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
        // Lengths are characters: 26 letters in 36 bytes stay whole, and
        // the cut keeps whole letters.
        {"/\xc3\xa9t\xc3\xa9/donn\xc3\xa9" "es/r\xc3\xa9sultats/\xc3\xa9t\xc3\xa9",
         "/\xc3\xa9t\xc3\xa9/donn\xc3\xa9" "es/r\xc3\xa9sultats/\xc3\xa9t\xc3\xa9"},
        {"/\xc3\xa9t\xc3\xa9/donn\xc3\xa9" "es/r\xc3\xa9sultats/\xc3\xa9t\xc3\xa9s",
         "/\xc3\xa9t\xc3\xa9/donn\xc3\xa9" "es/../\xc3\xa9t\xc3\xa9s"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9/abcdefghijklmnopqrstuvwxyz",
         "\xc3\xa9../abcdefghijklmnopqrstuvwxyz"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(shortenPath(input), expected) << input;
}

// The letters of Latin-1 too, which the font draws as capitals; every other
// byte stays as it is, so no character is made or broken.
TEST(UpperCase, BasicAndLatin1Letters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"c:\\dos\\file.txt", "C:\\DOS\\FILE.TXT"},
        {"/home/Someone/.cache", "/HOME/SOMEONE/.CACHE"},
        {"`az{@AZ[", "`AZ{@AZ["},
        {"caf\xc3\xa9 \xe4", "CAF\xc3\x89 \xe4"},
        {"temp\xc3\xa9rature \xc3\xa0\xc3\xb6\xc3\xbe", "TEMP\xc3\x89RATURE \xc3\x80\xc3\x96\xc3\x9e"},
        // No capital in Latin-1: sharp s, y with diaeresis, micro; and the
        // division sign is no letter.
        {"stra\xc3\x9f" "e \xc3\xbf \xc2\xb5s \xc3\xb7", "STRA\xc3\x9f" "E \xc3\xbf \xc2\xb5S \xc3\xb7"},
        // Bytes that are no UTF-8, and characters beyond Latin-1.
        {"\xc3" "a\xe9\xa9", "\xc3" "A\xe9\xa9"},
        {"\xce\xb1\xe2\x82\xac", "\xce\xb1\xe2\x82\xac"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(upperCase(input), expected) << input;
}

}  // namespace
