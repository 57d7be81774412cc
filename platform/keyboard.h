// The keyboard: a buffer of key bytes in the order they were typed.  An
// ordinary key is its character code; an extended key is a 0 followed by its
// PC scan code.  Keys given with --keys wait in a separate script that only
// waitKey reads, so a poll during a long drawing never sees them.
#pragma once

#include <cstdint>
#include <vector>

void resetKeyboard();

// Typed keys (the window backend and the tests put them here).
void pushKeyBytes(const std::vector<std::uint8_t>& bytes);
// True when a typed key is waiting.  Presents the screen (at most about 60
// times a second) and takes in window events first.
bool keyWaiting();
// The next typed byte; waits (idling) until there is one.
std::uint8_t readKey();
// The idle call: presents the screen and sleeps until an event (a key, a
// window event, a signal) arrives, so waiting for a key costs no CPU.
void idleCall();

// Closing the window: from then on every read gives Esc (27).
void requestQuit();
bool quitRequested();

// One entry of the --keys script: a key typed count times.  The script keeps
// these entries, not the key bytes they stand for, so its memory follows the
// length of the --keys text and not the sum of its repeat counts.
struct ScriptedKey {
    std::uint8_t code;  // the character, or the scan code of an extended key
    bool extended;
    std::uint16_t count;  // 1 or more
};
using KeyScript = std::vector<ScriptedKey>;

// The --keys script.  Its bytes come out one at a time, as typed keys would:
// an extended key is a 0 and then its scan code, each time it is repeated.
void setKeyScript(KeyScript script);
// A script of these key bytes, each handed out once as it stands.
void setScriptedKeys(const std::vector<std::uint8_t>& bytes);
bool scriptedKeysLeft();
// The next byte of the script; 0 when none is left.
std::uint8_t readScriptedByte();

// Ends the program at once when a signal was recorded.
void endIfSignalled();
// The poll of a long read, which takes no keys itself: once the read has
// lasted a moment (a quick one shows no window of its own), takes in window
// events (typed keys wait in the buffer); ends the program on a recorded
// signal, or normally (exit 0) when the window was closed.
void pollWhileReading();
