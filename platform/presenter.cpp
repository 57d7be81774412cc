#include "platform/presenter.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/screen.h"

namespace {

std::uint64_t millisecondsNow() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct PresenterRecord {
    PresenterKind kind = PresenterKind::Offscreen;
    PresenterOptions options;
    bool open = false;
    bool windowShown = false;     // the window exists now
    bool windowWasShown = false;  // it was created since openPresenter
    std::uint64_t lastPresentTicks = 0;
    std::uint64_t lastPumpTicks = 0;
};

PresenterRecord presenter;

// About 60 presents a second at most.
constexpr std::uint64_t PresentIntervalMs = 16;
// Window events are taken in at most this often by the long loops' polls.
constexpr std::uint64_t PumpIntervalMs = 2;

bool windowPresenterOpen() { return presenter.open && presenter.kind == PresenterKind::Window; }

bool somethingDrawn() {
    const std::vector<std::uint8_t>& pixels = screen().pixels;
    return std::any_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p != 0; });
}

// Creates the window at the first picture: a wait for a key always needs
// one (the user must see where to type), a poll only once something is drawn.
bool windowReady(bool waiting) {
    if (presenter.windowShown) {
        return true;
    }
    if (!waiting && !somethingDrawn()) {
        return false;
    }
    std::string error;
    if (!windowOpen(presenter.options, error)) {
        endOnGraphicsError(GraphicsWindowFailed, error);
    }
    presenter.windowShown = true;
    presenter.windowWasShown = true;
    return true;
}

}  // namespace

bool videoAvailable() { return windowVideoAvailable(); }

std::string videoUnavailableReason() { return windowVideoProblem() + "; use --png FILE to draw offscreen"; }

bool openPresenter(const PresenterOptions& options, std::string& error) {
    presenter.kind = options.kind;
    presenter.options = options;
    presenter.windowShown = false;
    presenter.windowWasShown = false;
    presenter.lastPresentTicks = 0;
    presenter.lastPumpTicks = 0;
    if (options.kind == PresenterKind::Window && !windowVideoAvailable()) {
        error = windowVideoProblem();
        presenter.open = false;
        return false;
    }
    presenter.open = true;
    return true;
}

void presentScreen(bool force) {
    if (!windowPresenterOpen()) {
        return;
    }
    std::uint64_t now = millisecondsNow();
    if (!force && now - presenter.lastPresentTicks < PresentIntervalMs) {
        return;
    }
    if (!windowReady(force)) {
        return;
    }
    presenter.lastPresentTicks = now;
    windowPresent();
}

void servicePresenter() {
    if (!windowPresenterOpen()) {
        return;
    }
    std::uint64_t now = millisecondsNow();
    if (now - presenter.lastPumpTicks < PumpIntervalMs) {
        return;
    }
    presenter.lastPumpTicks = now;
    presentScreen(false);
    if (presenter.windowShown) {
        windowPump(0);
    }
}

void pumpPresenterEvents(int timeoutMs) {
    if (windowPresenterOpen() && windowReady(timeoutMs != 0)) {
        windowPump(timeoutMs);
    }
}

void closePresenter() {
    if (presenter.windowShown) {
        windowClose();
    }
    presenter.windowShown = false;
    presenter.open = false;
}

PresenterKind presenterKind() { return presenter.kind; }

bool windowWasShown() { return presenter.windowWasShown; }
