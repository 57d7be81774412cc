#include "platform/keyboard.h"

#include <chrono>
#include <deque>
#include <utility>

#include "platform/graphics.h"
#include "platform/presenter.h"
#include "platform/program_exit.h"
#include "platform/signals.h"

namespace {

// Where the --keys script stands: the entry being handed out, how many of its
// repeats are done, and whether the 0 of an extended key went out already.
struct ScriptPosition {
    std::size_t entry = 0;
    std::uint16_t repeatsDone = 0;
    bool scanCodeDue = false;
};

struct KeyboardRecord {
    std::deque<std::uint8_t> typed;
    KeyScript script;
    ScriptPosition scriptAt;
    bool quit = false;
    bool readPolled = false;                // a long read has polled already
    std::chrono::steady_clock::time_point firstReadPoll;
};

KeyboardRecord keyboard;

// A read that is over sooner than this shows no picture of its own: the
// window then opens at the first chart, not at "Reading data file . . .".
constexpr auto ReadShownAfter = std::chrono::milliseconds(150);

// The idle call waits for an event without a time limit: a signal wakes
// the wait (setSignalWakeDescriptor).
constexpr int IdleTimeoutMs = -1;

// A recorded SIGINT or SIGTERM leaves graphics mode and ends the program.
void endOnSignal() {
    if (pendingSignal() != 0) {
        int code = 128 + pendingSignal();
        closeGraphics();
        endProgram(code);
    }
}

}  // namespace

void resetKeyboard() {
    keyboard = KeyboardRecord{};
}

void pushKeyBytes(const std::vector<std::uint8_t>& bytes) {
    keyboard.typed.insert(keyboard.typed.end(), bytes.begin(), bytes.end());
}

bool keyWaiting() {
    endOnSignal();
    if (keyboard.quit || !keyboard.typed.empty()) {
        return true;
    }
    servicePresenter();
    endOnSignal();
    return keyboard.quit || !keyboard.typed.empty();
}

std::uint8_t readKey() {
    while (keyboard.typed.empty()) {
        if (keyboard.quit) {
            return 27;
        }
        idleCall();
    }
    std::uint8_t code = keyboard.typed.front();
    keyboard.typed.pop_front();
    return code;
}

void idleCall() {
    presentScreen(true);
    // The offscreen presenter takes in no events and never waits.
    pumpPresenterEvents(IdleTimeoutMs);
    endOnSignal();
}

void requestQuit() { keyboard.quit = true; }
bool quitRequested() { return keyboard.quit; }

void setKeyScript(KeyScript script) {
    keyboard.script = std::move(script);
    keyboard.scriptAt = ScriptPosition{};
}

void setScriptedKeys(const std::vector<std::uint8_t>& bytes) {
    KeyScript script;
    script.reserve(bytes.size());
    for (std::uint8_t code : bytes) {
        script.push_back(ScriptedKey{code, false, 1});
    }
    setKeyScript(std::move(script));
}

bool scriptedKeysLeft() { return keyboard.scriptAt.entry < keyboard.script.size(); }

std::uint8_t readScriptedByte() {
    if (!scriptedKeysLeft()) {
        return 0;
    }
    ScriptPosition& at = keyboard.scriptAt;
    const ScriptedKey& key = keyboard.script[at.entry];
    if (key.extended && !at.scanCodeDue) {
        at.scanCodeDue = true;
        return 0;
    }
    at.scanCodeDue = false;
    ++at.repeatsDone;
    if (at.repeatsDone >= key.count) {
        ++at.entry;
        at.repeatsDone = 0;
    }
    return key.code;
}

void endIfSignalled() { endOnSignal(); }

void pollWhileReading() {
    endOnSignal();
    auto now = std::chrono::steady_clock::now();
    if (!keyboard.readPolled) {
        keyboard.readPolled = true;
        keyboard.firstReadPoll = now;
    }
    if (windowWasShown() || now - keyboard.firstReadPoll >= ReadShownAfter) {
        servicePresenter();
    }
    endOnSignal();
    if (keyboard.quit) {
        closeGraphics();
        endProgram(0);
    }
}
