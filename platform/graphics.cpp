/*
 * Sizes the canvas, opens and closes the presenter, and keeps one shared record that carries the
 * presenter's failure reason from initGraphics or graphicsFailure to a later graphicsErrorText.
 */
#include "platform/graphics.h"

#include "platform/presenter.h"
#include "platform/screen.h"

namespace {

struct GraphicsMode {
    bool active = false;
    std::string lastError;
};

GraphicsMode graphicsMode;

}  // namespace

ScreenSize screenSizeFor(int modeNumber) {
    if (modeNumber == Mode640x350) {
        return ScreenSize{639, 349, Mode640x350};
    }
    return ScreenSize{639, 479, Mode640x480};
}

int initGraphics(Canvas& canvas, const ScreenSize& size, const PresenterOptions& options) {
    // The greatest coordinates are one less than the dimensions, so 639 and 349 give a 640x350
    // canvas. It is reset even if the presenter then fails to open.
    resetCanvas(canvas, size.maxX + 1, size.maxY + 1);
    if (!openPresenter(options, graphicsMode.lastError)) {
        return options.kind == PresenterKind::Window ? GraphicsWindowFailed : GraphicsNoDisplay;
    }
    graphicsMode.active = true;
    return GraphicsOk;
}

std::string graphicsErrorText(int code) {
    switch (code) {
    case GraphicsOk:
        return "No error";
    case GraphicsNoDisplay:
        return "No display found";
    case GraphicsWindowFailed:
        return "Cannot open the window (" + graphicsMode.lastError + ")";
    default:
        return "Unknown graphics error";
    }
}

int graphicsFailure() {
    if (!presenterFailed()) {
        return GraphicsOk;
    }
    graphicsMode.lastError = presenterFailureReason();
    return GraphicsWindowFailed;
}


void closeGraphics() {
    // The flag is set only once openPresenter has succeeded, so closePresenter runs once for an
    // opened presenter, however often this is called.
    if (!graphicsMode.active) {
        return;
    }
    graphicsMode.active = false;
    closePresenter();
}
