// The ways of showing the screen, for presenter.cpp alone.  Each has the
// same functions; openPresenter picks one and the presenter's functions call
// its functions, handing them the screen to show.
#pragma once

#include <string>

#include "platform/graphics.h"
#include "platform/screen.h"

struct PresenterBackend {
    // Starts showing; false with the reason in error.
    bool (*open)(const PresenterOptions& options, std::string& error);
    // Shows the screen now (forced) or when its pace allows.
    void (*present)(const Screen& screen, bool force);
    // The cheap poll of long loops.
    void (*service)(const Screen& screen);
    // Takes in events; with a timeout above 0 it may block that long, with a
    // negative one until an event (or a signal) arrives.
    void (*pump)(const Screen& screen, int timeoutMs);
    // As pump with a negative timeout or one above 0, and it also returns
    // once `descriptor` (-1: none) has something to read; a signal ends it
    // too.  The offscreen presenter waits on the descriptor alone.
    void (*waitFor)(const Screen& screen, int descriptor, int timeoutMs);
    void (*close)();
    // The title of the window from now on, also of one created later.
    void (*setTitle)(const std::string& title);
    // True when it has shown something since it was opened.
    bool (*wasShown)();
    // True when showing failed since it was opened (the window could not
    // be created); the reason is the window system's message.  Asked after
    // every poll, so it is cheap.
    bool (*failed)();
    std::string (*failureReason)();
};

// The wait of waitFor without a window: a signal, the descriptor or the
// timeout, whichever comes first.
void waitForDescriptor(int descriptor, int timeoutMs);

// A window on the display (SDL2), created at the first picture it must show.
extern const PresenterBackend windowPresenter;
// No window: the screen is only drawn in memory (--png, the tests).
extern const PresenterBackend offscreenPresenter;
