#include "platform/presenter.h"

#include <chrono>
#include <cstdint>

namespace {

std::uint64_t millisecondsNow() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct PresenterRecord {
    PresenterKind kind = PresenterKind::Offscreen;
    bool open = false;
    std::uint64_t lastPresentTicks = 0;
    std::uint64_t lastPumpTicks = 0;
};

PresenterRecord presenter;

// About 60 presents a second at most.
constexpr std::uint64_t PresentIntervalMs = 16;
// Window events are taken in at most this often by the long loops' polls.
constexpr std::uint64_t PumpIntervalMs = 2;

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
    std::uint64_t now = millisecondsNow();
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
    std::uint64_t now = millisecondsNow();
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
