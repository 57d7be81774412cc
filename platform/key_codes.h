// Key codes as the program reads them: an ordinary key is its character, an
// extended key a 0 followed by its PC scan code.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct NamedKey {
    std::string_view name;  // as written in --keys braces, compared ignoring case
    std::uint8_t code;
    bool extended;
};

inline constexpr std::uint8_t KeyEsc = 27;

inline constexpr std::uint8_t ScanUp = 0x48;
inline constexpr std::uint8_t ScanDown = 0x50;
inline constexpr std::uint8_t ScanLeft = 0x4B;
inline constexpr std::uint8_t ScanRight = 0x4D;
inline constexpr std::uint8_t ScanPgUp = 0x49;
inline constexpr std::uint8_t ScanPgDn = 0x51;
inline constexpr std::uint8_t ScanHome = 0x47;
inline constexpr std::uint8_t ScanEnd = 0x4F;
inline constexpr std::uint8_t ScanIns = 0x52;
inline constexpr std::uint8_t ScanDel = 0x53;
inline constexpr std::uint8_t ScanCtrlLeft = 0x73;
inline constexpr std::uint8_t ScanCtrlRight = 0x74;
inline constexpr std::uint8_t ScanF1 = 0x3B;        // F1..F10: 3Bh..44h
inline constexpr std::uint8_t ScanShiftF1 = 0x54;   // 54h..5Dh
inline constexpr std::uint8_t ScanCtrlF1 = 0x5E;    // 5Eh..67h
inline constexpr std::uint8_t ScanAltF1 = 0x68;     // 68h..71h

// Scan code of each letter key A..Z, for Alt+letter.
inline constexpr std::array<std::uint8_t, 26> letterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
static_assert(letterScanCodes.size() == 26);

// The named keys of --keys other than the numbered families (F1..F10,
// ShiftF1.., CtrlF1.., AltF1.., AltA..AltZ, CtrlA..CtrlZ), which the parser
// works out from the tables above.
inline constexpr std::array<NamedKey, 16> namedKeys = {{
    {"Esc", 27, false},       {"Enter", 13, false},     {"Tab", 9, false},
    {"Backspace", 8, false},  {"Up", ScanUp, true},     {"Down", ScanDown, true},
    {"Left", ScanLeft, true}, {"Right", ScanRight, true}, {"PgUp", ScanPgUp, true},
    {"PgDn", ScanPgDn, true}, {"Home", ScanHome, true}, {"End", ScanEnd, true},
    {"Ins", ScanIns, true},   {"Del", ScanDel, true},   {"CtrlLeft", ScanCtrlLeft, true},
    {"CtrlRight", ScanCtrlRight, true},
}};
static_assert(namedKeys.size() == 16);
