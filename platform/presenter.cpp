/*
 * Forwards presenter calls to one of two backends through a single record that the functions here
 * share. openPresenter picks the backend; showing, polling and waiting go through `backend`, while
 * questions about failure or a shown window go to `lastOpened`, which a close leaves alone. Before
 * an open, and after a close or failed open, `backend` is the offscreen one, so it is never null.
 */
#include "platform/presenter.h"

#include "platform/presenter_backend.h"
#include "platform/screen.h"

namespace {

struct PresenterRecord {
    PresenterKind kind = PresenterKind::Offscreen;
    std::string title;
    const PresenterBackend* backend = &offscreenPresenter;  // offscreen once closed
    const PresenterBackend* lastOpened = &offscreenPresenter;
};

PresenterRecord presenter;

}  // namespace

bool videoAvailable() { return windowVideoAvailable(); }

std::string videoUnavailableReason() { return windowVideoProblem() + "; use --png FILE to draw offscreen"; }

bool openPresenter(const PresenterOptions& options, std::string& error) {
    presenter.kind = options.kind;
    presenter.title = options.title;
    presenter.backend = options.kind == PresenterKind::Window ? &windowPresenter : &offscreenPresenter;
    // Set before the open is tried, so a failed open can still be asked for its reason.
    presenter.lastOpened = presenter.backend;
    if (!presenter.backend->open(options, error)) {
        // Nothing is shown after a failed open.
        presenter.backend = &offscreenPresenter;
        return false;
    }
    return true;
}

void presentScreen(const Screen& shown, bool force) { presenter.backend->present(shown, force); }

void servicePresenter(const Screen& shown) { presenter.backend->service(shown); }

void pumpPresenterEvents(const Screen& shown, int timeoutMs) { presenter.backend->pump(shown, timeoutMs); }

void waitForPresenterEvents(const Screen& shown, int descriptor, int timeoutMs) {
    presenter.backend->waitFor(shown, descriptor, timeoutMs);
}

bool presenterFailed() { return presenter.lastOpened->failed(); }

std::string presenterFailureReason() { return presenter.lastOpened->failureReason(); }

void closePresenter() {
    presenter.backend->close();
    // A second close then reaches the offscreen backend instead of closing the window again.
    presenter.backend = &offscreenPresenter;
}

void setPresenterTitle(const std::string& title) {
    presenter.title = title;
    presenter.backend->setTitle(title);
}

const std::string& presenterTitle() { return presenter.title; }

// The kind last asked for; a failed open or a close does not change it.
PresenterKind presenterKind() { return presenter.kind; }

bool windowWasShown() { return presenter.lastOpened->wasShown(); }
