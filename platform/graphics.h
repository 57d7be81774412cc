// Entering and leaving graphics mode: the screen plus the presenter that shows
// it (a window, or nothing when drawing offscreen).
#pragma once

#include <string>

struct Canvas;

enum class PresenterKind { Window, Offscreen };

struct PresenterOptions {
    PresenterKind kind = PresenterKind::Offscreen;
    std::string title;        // window title
    bool fullscreen = false;
};

// Graphics mode numbers: 2 is 640x480 (what detection picks), 1 is 640x350.
inline constexpr int Mode640x350 = 1;
inline constexpr int Mode640x480 = 2;

// The size of the screen of a graphics mode, which every layout is worked
// out from.  The run holds the one record of it and hands it down.
struct ScreenSize {
    int maxX = 0;          // greatest pixel x
    int maxY = 0;          // greatest pixel y
    int graphicsMode = 0;  // the mode number: 640x480 sets the plot lower
};

// The screen of the mode: 640x350 for Mode640x350, 640x480 for any other.
ScreenSize screenSizeFor(int modeNumber);

// Result codes of initGraphics.
inline constexpr int GraphicsOk = 0;
inline constexpr int GraphicsNoDisplay = -2;
inline constexpr int GraphicsWindowFailed = -3;

// Makes the canvas a blank screen of the size, with the drawing state reset,
// and opens the presenter.  Returns GraphicsOk or an error code for
// graphicsErrorText.  The window itself opens at the first picture it must
// show (presenter.h).
int initGraphics(Canvas& canvas, const ScreenSize& size, const PresenterOptions& options);
// The error text for a result code (the window system's own message when the
// window could not be opened).
std::string graphicsErrorText(int code);
// A graphics error met after initGraphics succeeded: GraphicsWindowFailed
// once the window could not be created at the first picture it had to show
// (graphicsErrorText then gives the window system's message), GraphicsOk
// while none was met.  The drawing goes on unseen; the caller ends the run.
int graphicsFailure();
// Leaves graphics mode: the window closes.  The screen's pixels stay in memory
// (for --png and the tests).  Safe to call when graphics mode is not active.
void closeGraphics();
