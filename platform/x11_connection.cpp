#include "platform/x11_connection.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace {

// Xlib's types as its two calls here need them; its headers are not needed
// for that, and the library is the one SDL has loaded already.
struct XlibDisplay;
using IoErrorHandler = int (*)(XlibDisplay*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using DisplayName = char* (*)(XlibDisplay*);

constexpr const char* X11FileName = "libX11.so.6";

DisplayName displayName = nullptr;

std::atomic<bool> lost{false};

// Xlib calls this when the connection fails and ends the process itself
// when it returns; it must not return into Xlib, and the program cannot
// unwind through the C library, so it ends here.  The window is gone with
// the server; no file the program writes is open while it draws.  errno
// says nothing here (the connection's library keeps the failure to
// itself), so the note gives no reason beyond the loss.  More than one
// thread of SDL's may meet the loss: the first one says it and ends the
// program, the others wait for that.
extern "C" int connectionLost(XlibDisplay* display) {
    if (lost.exchange(true)) {
        for (;;) {
            pause();
        }
    }
    const char* name = displayName != nullptr ? displayName(display) : std::getenv("DISPLAY");
    writeNote("lost the connection to the X display " + std::string(name != nullptr ? name : "") +
              " (the X server ended, or the connection broke)");
    _exit(1);
}

}  // namespace

void watchX11Connection(const char* videoDriver) {
    if (videoDriver == nullptr || std::string_view(videoDriver) != "x11") {
        return;
    }
    // Only the library SDL loaded: RTLD_NOLOAD never loads another one.
    void* x11 = dlopen(X11FileName, RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr) {
        return;
    }
    auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
    displayName = reinterpret_cast<DisplayName>(dlsym(x11, "XDisplayString"));
    if (setHandler != nullptr) {
        setHandler(connectionLost);
    }
}
