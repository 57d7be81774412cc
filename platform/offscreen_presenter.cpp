// The screen drawn in memory only: nothing to show, no events to take in.
#include "platform/presenter_backend.h"

#include <poll.h>
#include <signal.h>

#include <ctime>

#include "platform/signals.h"

void waitForDescriptor(int descriptor, int timeoutMs) {
    // The signals stay blocked up to the wait, which lets them in while it
    // lasts: one that comes just before it still ends it.
    const sigset_t handled = handledSignals();
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &handled, &previous);
    if (pendingSignal() == 0) {
        pollfd request{descriptor, POLLIN, 0};
        timespec limit{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
        ::ppoll(&request, descriptor >= 0 ? 1 : 0, timeoutMs < 0 ? nullptr : &limit, &previous);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

namespace {

bool openOffscreen(const PresenterOptions&, std::string&) { return true; }
void presentOffscreen(const Screen&, bool) {}
void serviceOffscreen(const Screen&) {}
void pumpOffscreen(const Screen&, int) {}
void waitOffscreen(const Screen&, int descriptor, int timeoutMs) { waitForDescriptor(descriptor, timeoutMs); }
void closeOffscreen() {}
void titleOffscreen(const std::string&) {}
bool offscreenWasShown() { return false; }
bool offscreenFailed() { return false; }
std::string offscreenFailureReason() { return std::string(); }

}  // namespace

const PresenterBackend offscreenPresenter{openOffscreen,   presentOffscreen,  serviceOffscreen, pumpOffscreen,
                                          waitOffscreen,   closeOffscreen,    titleOffscreen,   offscreenWasShown,
                                          offscreenFailed, offscreenFailureReason};
