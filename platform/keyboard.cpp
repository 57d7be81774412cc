#include "platform/keyboard.h"

#include <deque>
#include <utility>

#include "platform/key_codes.h"
#include "platform/presenter.h"
#include "platform/presenter_backend.h"
#include "platform/screen.h"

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
};

KeyboardRecord keyboard;

// The idle call waits for an event without a time limit: a signal wakes
// the wait (setSignalWakeDescriptor, platform/signals.h).
constexpr int IdleTimeoutMs = -1;

}  // namespace

void resetKeyboard() { keyboard = KeyboardRecord{}; }

void pushKeyBytes(const std::vector<std::uint8_t>& bytes) {
    keyboard.typed.insert(keyboard.typed.end(), bytes.begin(), bytes.end());
}

bool keyWaiting() { return keyboard.quit || !keyboard.typed.empty(); }

bool pollKeyboard(const Screen& shown) {
    if (keyWaiting()) {
        return true;
    }
    servicePresenter(shown);
    return keyWaiting();
}

bool escapeTyped() {
    const std::deque<std::uint8_t>& typed = keyboard.typed;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] == 0) {
            ++i;  // the scan code of an extended key
        } else if (typed[i] == KeyEsc) {
            return true;
        }
    }
    return false;
}

std::uint8_t readKey() {
    if (keyboard.typed.empty()) {
        return keyboard.quit ? 27 : 0;
    }
    std::uint8_t code = keyboard.typed.front();
    keyboard.typed.pop_front();
    return code;
}

void idleCall(const Screen& shown) {
    presentScreen(shown, true);
    // The offscreen presenter takes in no events and never waits.
    pumpPresenterEvents(shown, IdleTimeoutMs);
}

void idleWait(const Screen& shown, int descriptor, int timeoutMs) {
    presentScreen(shown, true);
    waitForPresenterEvents(shown, descriptor, timeoutMs == 0 ? 1 : timeoutMs);
}

void waitForInput(int descriptor, int timeoutMs) { waitForDescriptor(descriptor, timeoutMs); }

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
