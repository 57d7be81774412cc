#include "app/run_polls.h"

#include <chrono>

#include "app/program_end.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"

namespace {

// A read that is over sooner than this shows no picture of its own: the
// window then opens at the first chart, not at "Reading data file . . .".
constexpr auto ReadShownAfter = std::chrono::milliseconds(150);

}  // namespace

bool curveStopRequested(const Screen& shown) { return pollKeyboard(shown) || interruptionPending(); }

ReadPoll readPoll(const Screen& shown) {
    return [&shown, firstPoll = std::chrono::steady_clock::time_point{}, polled = false]() mutable {
        const auto now = std::chrono::steady_clock::now();
        if (!polled) {
            polled = true;
            firstPoll = now;
        }
        if (windowWasShown() || now - firstPoll >= ReadShownAfter) {
            servicePresenter(shown);
        }
        return quitRequested() || interruptionPending();
    };
}
