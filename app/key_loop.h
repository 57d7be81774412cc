// Reading keys, and the key command loop.
#pragma once

#include <cstdint>

// Waits for a key (a --keys key first, then the keyboard) and returns its
// code; sets view.extendedKey.  With --png and no --keys key left, the
// screen is written and the program ends instead.
std::uint8_t waitKey();
// Runs the commands until Esc.
void keyLoop();
