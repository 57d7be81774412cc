// Showing the screen.  The window backend (SDL2) and the offscreen backend
// each implement the same few functions; openPresenter picks one.
#pragma once

#include <string>

#include "platform/graphics.h"

// True when a window can be shown (the video subsystem starts).
bool videoAvailable();
// Opens the presenter; on failure returns false with the reason in error.
bool openPresenter(const PresenterOptions& options, std::string& error);
// Shows the screen now (forced) or when about 1/60 s has passed since the
// last time.
void presentScreen(bool force);
// The cheap poll for long loops: presents at most about 60 times a second
// and takes in window events at most every 2 ms.
void servicePresenter();
// Moves window events into the keyboard buffer.  With a timeout above 0 it
// blocks until an event arrives or the timeout ends (the idle wait).
void pumpPresenterEvents(int timeoutMs);
void closePresenter();
PresenterKind presenterKind();

// The two backends, called only through the functions above.
bool windowOpen(const PresenterOptions& options, std::string& error);
void windowPresent();
void windowPump(int timeoutMs);
void windowClose();
bool windowVideoAvailable();
// Shuts the video subsystem down completely (after a failed start).
void windowReleaseVideo();
