// Reading keys, and the key command loop.
#pragma once

#include <cstdint>

struct RunState;

// A key as waitKey reads it: an ordinary key's character, or an extended
// key's scan code (the keyboard gave a 0 first).
struct KeyPress {
    std::uint8_t code = 0;
    bool extended = false;
    bool operator==(const KeyPress&) const = default;
};

// Waits for a key (a --keys key first, then the keyboard) and returns it.
// With --png and no --keys key left, the screen is written and the program
// ends instead; a signal or a window that could not be opened ends it too.
KeyPress waitKey(RunState& run);
// Runs the commands until Esc.
void keyLoop(RunState& run);
