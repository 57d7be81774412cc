/*
 * Turns SIGINT and SIGTERM into a recorded number for other code to poll, and can write a byte to
 * wake a waiting descriptor. A later signal overwrites an earlier one.
 */
#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

volatile std::sig_atomic_t receivedSignal = 0;
volatile std::sig_atomic_t signalWakeDescriptor = -1;

extern "C" void recordSignal(int signalNumber) {
    // Recorded before the byte is written, so whoever that wakes finds it.
    receivedSignal = signalNumber;
    int descriptor = signalWakeDescriptor;
    if (descriptor >= 0) {
        // The write can change errno, which the interrupted code may still have to read.
        int saved = errno;
        ssize_t written = ::write(descriptor, "s", 1);
        (void)written;
        errno = saved;
    }
}

}  // namespace

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int pendingSignal() { return receivedSignal; }

void forgetSignal() { receivedSignal = 0; }

void setSignalWakeDescriptor(int descriptor) { signalWakeDescriptor = descriptor; }

sigset_t handledSignals() {
    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, SIGINT);
    sigaddset(&handled, SIGTERM);
    return handled;
}
