#include "platform/presenter.h"

#include <SDL.h>

namespace {

struct PresenterRecord {
    PresenterKind kind = PresenterKind::Offscreen;
    bool open = false;
    Uint64 lastPresentTicks = 0;
    Uint64 lastPumpTicks = 0;
};

PresenterRecord presenter;

// About 60 presents a second at most.
constexpr Uint64 PresentIntervalMs = 16;
// Window events are taken in at most this often by the long loops' polls.
constexpr Uint64 PumpIntervalMs = 2;

}  // namespace

bool videoAvailable() { return windowVideoAvailable(); }

bool openPresenter(const PresenterOptions& options, std::string& error) {
    presenter.kind = options.kind;
    presenter.lastPresentTicks = 0;
    if (options.kind == PresenterKind::Offscreen) {
        presenter.open = true;
        return true;
    }
    presenter.open = windowOpen(options, error);
    return presenter.open;
}

void presentScreen(bool force) {
    if (!presenter.open || presenter.kind != PresenterKind::Window) {
        return;
    }
    Uint64 now = SDL_GetTicks64();
    if (!force && now - presenter.lastPresentTicks < PresentIntervalMs) {
        return;
    }
    presenter.lastPresentTicks = now;
    windowPresent();
}

void servicePresenter() {
    if (!presenter.open || presenter.kind != PresenterKind::Window) {
        return;
    }
    Uint64 now = SDL_GetTicks64();
    if (now - presenter.lastPumpTicks < PumpIntervalMs) {
        return;
    }
    presenter.lastPumpTicks = now;
    presentScreen(false);
    windowPump(0);
}

void pumpPresenterEvents(int timeoutMs) {
    if (presenter.open && presenter.kind == PresenterKind::Window) {
        windowPump(timeoutMs);
    }
}

void closePresenter() {
    if (presenter.open && presenter.kind == PresenterKind::Window) {
        windowClose();
    }
    presenter.open = false;
}

PresenterKind presenterKind() { return presenter.kind; }
