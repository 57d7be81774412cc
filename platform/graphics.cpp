#include "platform/graphics.h"

#include "platform/presenter.h"
#include "platform/screen.h"

namespace {

struct GraphicsMode {
    bool active = false;
    int modeNumber = Mode640x480;
    std::string lastError;
};

GraphicsMode graphicsMode;

}  // namespace

int initGraphics(int modeNumber, const PresenterOptions& options) {
    graphicsMode.modeNumber = modeNumber == Mode640x350 ? Mode640x350 : Mode640x480;
    resetScreen(640, graphicsMode.modeNumber == Mode640x350 ? 350 : 480);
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
    std::string reason;
    if (!presenterFailed(reason)) {
        return GraphicsOk;
    }
    graphicsMode.lastError = reason;
    return GraphicsWindowFailed;
}

int getGraphicsMode() { return graphicsMode.modeNumber; }
int getMaxX() { return screen().width - 1; }
int getMaxY() { return screen().height - 1; }

void closeGraphics() {
    if (!graphicsMode.active) {
        return;
    }
    graphicsMode.active = false;
    closePresenter();
}
