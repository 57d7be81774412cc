// The keys of the key command loop, each with the name and the one-line
// description that --help shows for it.  The loop dispatches through these
// tables and --help is written from them, so a key added here is both
// handled and described.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/key_codes.h"

// Every code is upper-cased as if it were a character, extended codes too:
// that is what makes Alt+F1 (68h) move like Up (48h) and Ctrl+Left (73h)
// arrive as 53h.
constexpr std::uint8_t upperCode(std::uint8_t code) {
    return (code >= 0x61 && code <= 0x7A) ? static_cast<std::uint8_t>(code - 0x20) : code;
}

// The key wait after the first disk usage view: a key of this code (the
// character Ctrl+Y, or an extended key of scan code 25 such as Alt+P) is
// dropped and the first view stays; any other key, Esc included, goes on.
inline constexpr std::uint8_t KeptViewKey = 25;

// Extended keys: each moves the crosshair by (dx, dy) pixels.  The cursor is
// handed the move, never the key.
struct MoveKey {
    std::uint8_t code;  // after upper-casing
    int dx;
    int dy;
    std::string_view name;
    std::string_view description;
};

inline constexpr std::array<MoveKey, 8> moveKeys = {{
    {ScanLeft, -1, 0, "Left", "move the crosshair one pixel left"},
    {ScanRight, 1, 0, "Right", "move the crosshair one pixel right"},
    {ScanUp, 0, -1, "Up", "move the crosshair one pixel up"},
    {ScanDown, 0, 1, "Down", "move the crosshair one pixel down"},
    {upperCode(ScanCtrlLeft), -5, 0, "Ctrl+Left", "move the crosshair five pixels left"},
    {upperCode(ScanCtrlRight), 5, 0, "Ctrl+Right", "move the crosshair five pixels right"},
    {ScanPgDn, 0, 5, "PgDn", "move the crosshair five pixels down"},
    {ScanPgUp, 0, -5, "PgUp", "move the crosshair five pixels up"},
}};
static_assert(moveKeys.size() == 8);

// What an ordinary key does; the key loop gives each its condition and effect.
enum class Command : std::uint8_t {
    ToggleCursor,
    ToggleNumbers,
    ToggleMarkers,
    ShowBar,
    ShowCurve,
    ShowLine,
    ShowStacked,
    ShowPie,
    ThickLines,
    ThinLines,
    FlipWhiteLines,
    SharpenCurve,
    SmoothCurve,
    Quit,
};
inline constexpr int CommandCount = 14;

// Ordinary keys, letters in either case.
struct CommandKey {
    std::uint8_t code;  // after upper-casing
    Command command;
    std::string_view name;
    std::string_view description;
};

inline constexpr std::array<CommandKey, CommandCount> commandKeys = {{
    {'H', Command::ToggleCursor, "H", "show or hide the crosshair and its x and y readout"},
    {'N', Command::ToggleNumbers, "N", "point numbers along the x axis on or off (not on a pie)"},
    {'P', Command::ToggleMarkers, "P", "point markers on or off (not on a pie)"},
    {'B', Command::ShowBar, "B", "Bar chart"},
    {'C', Command::ShowCurve, "C", "smoothed Curve chart"},
    {'L', Command::ShowLine, "L", "Line chart"},
    {'S', Command::ShowStacked, "S", "Stacked bar chart (not with negative values)"},
    {'I', Command::ShowPie, "I", "pIe chart, one pie a set (not with negative values)"},
    {'>', Command::ThickLines, ">", "thick lines"},
    {'<', Command::ThinLines, "<", "thin lines"},
    {'W', Command::FlipWhiteLines, "W", "Line and Curve charts in white or in the set colours"},
    {'-', Command::SharpenCurve, "-", "Curve chart: sharper"},
    {'+', Command::SmoothCurve, "+", "Curve chart: smoother"},
    {KeyEsc, Command::Quit, "Esc", "quit"},
}};
static_assert(commandKeys.size() == 14);

// Each command has exactly one key, listed in the order of the enumeration.
constexpr bool commandKeysInOrder() {
    for (std::size_t i = 0; i < commandKeys.size(); ++i) {
        if (static_cast<std::size_t>(commandKeys[i].command) != i) return false;
    }
    return true;
}
static_assert(commandKeysInOrder(), "commandKeys must list each Command once, in enumeration order");

// The keys of the disk views, taken in disk mode only (the chart keys
// above leave them unused): the folder view, a folder of its legend opened, and
// the way back up.  A key of several codes (the digits) is described once,
// by the first of them.
enum class DiskCommand : std::uint8_t { ShowFolders, OpenFolder, ShowParent, YearOrder };

struct DiskKey {
    std::uint8_t code;  // after upper-casing
    DiskCommand command;
    int row;                       // OpenFolder: the legend row it opens (1 the top row)
    std::string_view name;         // empty: described with the key before it
    std::string_view description;
};

inline constexpr std::array<DiskKey, 13> diskKeys = {{
    {'F', DiskCommand::ShowFolders, 0, "F", "disk scan: the folder's subfolders by their whole size"},
    {'1', DiskCommand::OpenFolder, 1, "1..9, 0", "disk scan, folder view: open the folder of that legend row"},
    {'2', DiskCommand::OpenFolder, 2, "", ""},
    {'3', DiskCommand::OpenFolder, 3, "", ""},
    {'4', DiskCommand::OpenFolder, 4, "", ""},
    {'5', DiskCommand::OpenFolder, 5, "", ""},
    {'6', DiskCommand::OpenFolder, 6, "", ""},
    {'7', DiskCommand::OpenFolder, 7, "", ""},
    {'8', DiskCommand::OpenFolder, 8, "", ""},
    {'9', DiskCommand::OpenFolder, 9, "", ""},
    {'0', DiskCommand::OpenFolder, 10, "", ""},
    {'U', DiskCommand::ShowParent, 0, "U", "disk scan: up to the folder view of the parent folder"},
    {'Y', DiskCommand::YearOrder, 0, "Y", "disk scan, year view: the years in calendar order, or by size"},
}};

// No disk key takes a code of the chart keys or the key that keeps the first view.
constexpr bool diskKeysAreFree() {
    for (const DiskKey& disk : diskKeys) {
        for (const CommandKey& key : commandKeys) {
            if (key.code == disk.code) return false;
        }
        if (disk.code == KeptViewKey) return false;
    }
    return true;
}
static_assert(diskKeysAreFree(), "a disk key must not take a chart key's code");
