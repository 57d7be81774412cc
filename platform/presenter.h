// Showing the screen.  The window presenter (SDL2) and the offscreen one have
// the same few functions (platform/presenter_backend.h); openPresenter picks
// one.
#pragma once

#include <string>

#include "platform/graphics.h"

struct Screen;

// True when a window can be shown: SDL2 loads and its video subsystem starts
// with a driver that reaches a screen.  SDL's offscreen and dummy drivers
// reach none; they count only when SDL_VIDEODRIVER names them.
bool videoAvailable();
// Why no window can be shown, as one line for standard error, ending in a
// hint to draw offscreen.  Meaningful after videoAvailable gave false.
std::string videoUnavailableReason();
// Opens the presenter; on failure returns false with the reason in error.
// The window is not created here but at the first picture it must show, so
// a run that ends before drawing anything never flashes a window.
bool openPresenter(const PresenterOptions& options, std::string& error);
// Each call is handed the screen to show (and to show again when the window
// is uncovered or resized while it takes in events).
//
// Shows the screen now (forced) or when about 1/60 s has passed since the
// last time.  A forced present comes before a wait for a key and opens the
// window even on a blank screen; an unforced one opens it only when
// something has been drawn.  A window that cannot be created then is
// recorded (presenterFailed) and nothing is shown from then on.
void presentScreen(const Screen& shown, bool force);
// The cheap poll for long loops: presents at most about 60 times a second
// and takes in window events at most every 2 ms.
void servicePresenter(const Screen& shown);
// Moves window events into the keyboard buffer.  With a timeout above 0 it
// blocks until an event arrives or the timeout ends; with a negative one
// until an event arrives (the idle wait; a signal wakes it too).
void pumpPresenterEvents(const Screen& shown, int timeoutMs);
// The wait of a run that follows a file: as pumpPresenterEvents with a
// negative timeout (no limit) or one above 0, and it also returns once
// `descriptor` (-1: none) has bytes, its end or an error to give.  Offscreen
// it waits on the descriptor, the timeout and the signals alone.
void waitForPresenterEvents(const Screen& shown, int descriptor, int timeoutMs);
// True when the window of the last openPresenter could not be created when
// it was first needed; presenterFailureReason is the window system's reason.
bool presenterFailed();
std::string presenterFailureReason();
void closePresenter();
// Gives the window this title from now on (the window opened later too).
void setPresenterTitle(const std::string& title);
// The title the window has or will have.
const std::string& presenterTitle();
PresenterKind presenterKind();
// True when the window of the last openPresenter has been created (it may
// have closed again since).
bool windowWasShown();

// The window presenter's video subsystem: whether it reaches a screen, why
// not, and shutting it down completely (tests that start it in-process).
bool windowVideoAvailable();
std::string windowVideoProblem();
void windowReleaseVideo();
