// The keyboard: a buffer of key bytes in the order they were typed.  An
// ordinary key is its character code; an extended key is a 0 followed by its
// PC scan code.  Keys given with --keys wait in a separate script that only
// the key wait reads, so a poll during a long drawing never sees them.
//
// Nothing here ends the program: a poll or a wait returns, and the caller
// looks at what happened meanwhile (a recorded signal, platform/signals.h; a
// window that could not be opened, graphicsFailure in platform/graphics.h).
#pragma once

#include <cstdint>
#include <vector>

struct Screen;

void resetKeyboard();

// Typed keys (the window backend and the tests put them here).
void pushKeyBytes(const std::vector<std::uint8_t>& bytes);
// True when a typed key is waiting or the window was closed.  Looks at the
// buffer only.
bool keyWaiting();
// The poll of long loops: shows `shown` (at most about 60 times a second),
// takes in window events, then says whether keyWaiting.
bool pollKeyboard(const Screen& shown);
// True when an Esc (an ordinary key 27, not a scan code) waits among the
// typed keys: the run is about to end.
bool escapeTyped();
// The next typed byte, without waiting: Esc (27) when none is typed and the
// window was closed, otherwise 0 when none is typed.  The scan code of an
// extended key is always typed together with its 0.
std::uint8_t readKey();
// The idle call: shows `shown` and sleeps until an event (a key, a window
// event, a signal) arrives, so waiting for a key costs no CPU.  Returns at
// once when nothing can arrive (offscreen).
void idleCall(const Screen& shown);
// The idle call of a run that follows a file: shows `shown` and sleeps
// until a key, a window event or a signal comes, `descriptor` (-1: none)
// has something to read, or `timeoutMs` has passed (negative: no limit).
// Offscreen it waits for the last three alone.
void idleWait(const Screen& shown, int descriptor, int timeoutMs);
// The same wait showing nothing and taking in no window events, before
// anything is worth showing: until `descriptor` has something to read, a
// signal comes or `timeoutMs` has passed.
void waitForInput(int descriptor, int timeoutMs);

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
