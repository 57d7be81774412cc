// The screen drawn in memory only: nothing to show, no events to take in.
#include "platform/presenter_backend.h"

namespace {

bool openOffscreen(const PresenterOptions&, std::string&) { return true; }
void presentOffscreen(const Screen&, bool) {}
void serviceOffscreen(const Screen&) {}
void pumpOffscreen(const Screen&, int) {}
void closeOffscreen() {}
void titleOffscreen(const std::string&) {}
bool offscreenWasShown() { return false; }
bool offscreenFailed() { return false; }
std::string offscreenFailureReason() { return std::string(); }

}  // namespace

const PresenterBackend offscreenPresenter{openOffscreen,  presentOffscreen, serviceOffscreen,  pumpOffscreen,
                                          closeOffscreen, titleOffscreen,   offscreenWasShown, offscreenFailed,
                                          offscreenFailureReason};
