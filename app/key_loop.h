// Reading keys, and the key command loop.
#pragma once

#include <cstdint>
#include <optional>

struct RunState;

// A key as waitKey reads it: an ordinary key's character, or an extended
// key's scan code (the keyboard gave a 0 first).
struct KeyPress {
    std::uint8_t code = 0;
    bool extended = false;
    bool operator==(const KeyPress&) const = default;
};

// Waits for a key (a --keys key first, then the keyboard) and returns it.
// Offscreen (with --png) with no --keys key left, no key will ever come: it
// returns none, and the run goes on to its normal end.  A signal or a window
// that could not be opened ends the run instead.
std::optional<KeyPress> waitKey(RunState& run);
// Runs the commands until Esc, or until no key will come.
void keyLoop(RunState& run);
