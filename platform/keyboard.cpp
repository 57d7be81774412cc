#include "platform/keyboard.h"

#include <signal.h>

#include <csignal>
#include <deque>

#include "platform/graphics.h"
#include "platform/presenter.h"
#include "platform/program_exit.h"

namespace {

struct KeyboardRecord {
    std::deque<std::uint8_t> typed;
    std::deque<std::uint8_t> script;
    bool quit = false;
};

KeyboardRecord keyboard;
volatile std::sig_atomic_t receivedSignal = 0;

// How long one idle call sleeps at most when no event arrives.
constexpr int IdleTimeoutMs = 50;

extern "C" void recordSignal(int signalNumber) { receivedSignal = signalNumber; }

// A recorded SIGINT or SIGTERM leaves graphics mode and ends the program.
void endOnSignal() {
    if (receivedSignal != 0) {
        int code = 128 + receivedSignal;
        closeGraphics();
        endProgram(code);
    }
}

}  // namespace

void resetKeyboard() {
    keyboard = KeyboardRecord{};
    receivedSignal = 0;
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
    if (presenterKind() == PresenterKind::Window) {
        pumpPresenterEvents(IdleTimeoutMs);
    }
    endOnSignal();
}

void requestQuit() { keyboard.quit = true; }
bool quitRequested() { return keyboard.quit; }

void setScriptedKeys(const std::vector<std::uint8_t>& bytes) {
    keyboard.script.assign(bytes.begin(), bytes.end());
}

bool scriptedKeysLeft() { return !keyboard.script.empty(); }

std::uint8_t readScriptedByte() {
    if (keyboard.script.empty()) {
        return 0;
    }
    std::uint8_t code = keyboard.script.front();
    keyboard.script.pop_front();
    return code;
}

void installSignalHandlers() {
    // Without SA_RESTART a read, write or open that is blocked when the
    // signal arrives returns EINTR, so the loop around it sees the signal.
    struct sigaction action {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int pendingSignal() { return receivedSignal; }

void endIfSignalled() { endOnSignal(); }

void pollWhileReading() {
    endOnSignal();
    servicePresenter();
    endOnSignal();
    if (keyboard.quit) {
        closeGraphics();
        endProgram(0);
    }
}
