// Signals in tests: the program's handlers for one test, and a signal sent
// to the test's own thread a while later.
#pragma once

#include <pthread.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/signals.h"

// The program's signal handlers for one test, taken down again after it.
struct SignalHandlers {
    SignalHandlers() { installSignalHandlers(); }
    ~SignalHandlers() {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        forgetSignal();
    }
};

// Sends the signal to the calling thread after a while, from another thread.
struct DelayedSignal {
    std::thread sender;
    DelayedSignal(int signalNumber, std::chrono::milliseconds delay) {
        pthread_t target = pthread_self();
        sender = std::thread([=] {
            std::this_thread::sleep_for(delay);
            pthread_kill(target, signalNumber);
        });
    }
    ~DelayedSignal() { sender.join(); }
};
