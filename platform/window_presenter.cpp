// The SDL2 window: shows the screen on a 4:3 frame, integer-scaled where it
// fits and letterboxed in black, and turns key events into key bytes.
//
// The colour numbers are written straight into the window's own surface
// (SDL's framebuffer, shared memory on X11): no renderer, no texture and no
// GL driver, which would cost far more to start than they save on a screen
// of 640x480 in 16 colours.  The idle wait blocks in SDL until an event
// comes; a signal is made into one by a small thread, so a signal still ends
// the wait at once.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/presenter.h"
#include "platform/presenter_backend.h"
#include "platform/screen.h"
#include "platform/sdl_library.h"
#include "platform/signals.h"
#include "platform/x11_connection.h"

namespace {

// The window's size and place before it went full screen.
struct WindowPlace {
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int width = 0;
    int height = 0;
};

// Turns a recorded signal into an SDL event, so the idle wait, blocked in
// SDL, returns: the signal handler writes a byte into the pipe, the thread
// reading it pushes the event (SDL_PushEvent may be called from any thread,
// which the handler itself may not do).  The same thread watches the
// descriptor of a followed file while the wait lasts (`watched`, -1 for
// none): once it has something to read, one event is pushed and the watch
// ends until the next wait asks for it again.
struct SignalWake {
    int readEnd = -1;
    int writeEnd = -1;
    std::atomic<int> watched{-1};
    pthread_t thread{};
    bool running = false;
};

struct WindowRecord {
    SDL_Window* window = nullptr;
    std::vector<std::uint8_t> shown;  // the colour numbers last put in the window
    std::vector<int> sourceColumn;    // for each column of the frame, the screen's column
    WindowPlace windowed;
    // An odd number of full-screen toggles was typed since the last one was
    // made: only the state they lead to is made, once.
    bool toggleWanted = false;
    std::uint64_t lastToggleTicks = 0;  // when the last toggle key came
    SignalWake wake;
    bool videoStarted = false;
    std::string videoProblem;         // why the video subsystem gave no screen
};

WindowRecord win;

constexpr int FrameWidth = 640;   // the 4:3 frame every screen is shown on
constexpr int FrameHeight = 480;

std::uint64_t millisecondsNow() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Libraries behind SDL write to standard error while a video driver starts
// (the Wayland client's XDG_RUNTIME_DIR line, GL driver warnings), and none
// of it is the user's business: file descriptor 2 points at /dev/null for the
// length of such a call.  Returns the saved descriptor, or -1.
int silenceStandardError() {
    std::fflush(stderr);
    int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved < 0) {
        return -1;
    }
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0 || dup2(null, STDERR_FILENO) < 0) {
        if (null >= 0) {
            close(null);
        }
        close(saved);
        return -1;
    }
    close(null);
    return saved;
}

void restoreStandardError(int saved) {
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}

extern "C" void dropSdlLog(void*, int, SDL_LogPriority, const char*) {}

bool hasText(const char* value) { return value != nullptr && *value != '\0'; }

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool videoDriverNamed(std::string_view driver) {
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (!hasText(named)) {
        return false;
    }
    std::string_view list = named;
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        if (item.size() == driver.size() && strncasecmp(item.data(), driver.data(), driver.size()) == 0) {
            return true;
        }
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

// The offscreen and dummy drivers (evdev is the dummy one reading input
// devices) start without any screen: SDL falls back to them when no window
// system answers.
bool driverReachesNoScreen(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// SDL's own error text after a failed start says only that the subsystem is
// not up, so the reason is told from what the environment asked for.
std::string noDisplayReason() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* named = std::getenv("SDL_VIDEODRIVER");
    std::string reason;
    if (hasText(named)) {
        reason = "SDL_VIDEODRIVER=" + std::string(named) + " did not start, ";
    }
    if (hasText(display) && hasText(wayland)) {
        reason += "cannot open display " + std::string(display) + " nor Wayland display " + wayland;
    } else if (hasText(display)) {
        reason += "cannot open display " + std::string(display);
    } else if (hasText(wayland)) {
        reason += "cannot open Wayland display " + std::string(wayland);
    } else {
        reason += "DISPLAY is not set";
    }
    return "no display found (" + reason + ")";
}

bool startVideo(std::string& problem) {
    if (win.videoStarted) {
        return true;
    }
    std::string error;
    if (!loadSdlLibrary(error)) {
        problem = "cannot load SDL2 for the window (" + error + ")";
        return false;
    }
    sdl.SDL_LogSetOutputFunction(dropSdlLog, nullptr);
    // The program handles SIGINT and SIGTERM itself.
    sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's surface in plain memory, not a GL texture: SDL would
    // otherwise start a GL driver (a software one under Xvfb or over ssh)
    // to find out whether it is faster.
    sdl.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int quiet = silenceStandardError();
    bool started = sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (started) {
        const char* driver = sdl.SDL_GetCurrentVideoDriver();
        if (driver == nullptr || (driverReachesNoScreen(driver) && !videoDriverNamed(driver))) {
            sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
            started = false;
        }
    }
    restoreStandardError(quiet);
    if (!started) {
        problem = noDisplayReason();
        return false;
    }
    win.videoStarted = true;
    watchX11Connection(sdl.SDL_GetCurrentVideoDriver());
    return true;
}

// The destination of the 4:3 frame inside an output of w x h pixels.
SDL_Rect frameRect(int w, int h) {
    int scale = std::min(w / FrameWidth, h / FrameHeight);
    int fw = 0;
    int fh = 0;
    if (scale >= 1) {
        fw = FrameWidth * scale;
        fh = FrameHeight * scale;
    } else if (w * FrameHeight <= h * FrameWidth) {
        fw = w;
        fh = w * FrameHeight / FrameWidth;
    } else {
        fh = h;
        fw = h * FrameWidth / FrameHeight;
    }
    return SDL_Rect{(w - fw) / 2, (h - fh) / 2, fw, fh};
}

// The 16 colours as pixel values of the surface's format.
std::array<Uint32, 16> surfaceColours(const SDL_PixelFormat* format) {
    std::array<Uint32, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = sdl.SDL_MapRGB(format, screenPalette[i].red, screenPalette[i].green, screenPalette[i].blue);
    }
    return colours;
}

// Writes one pixel value of bytes bytes (1 to 4, in the surface's native
// order, as SDL keeps them).
inline void putValue(Uint8* at, Uint32 value, int bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &value, static_cast<std::size_t>(bytes));
    } else {
        std::memcpy(at, reinterpret_cast<const Uint8*>(&value) + (4 - bytes), static_cast<std::size_t>(bytes));
    }
}

// One row of the frame from one row of the screen, nearest pixel.
void drawFrameRow(const std::uint8_t* source, Uint8* target, const std::array<Uint32, 16>& colours, int bytes) {
    const std::vector<int>& column = win.sourceColumn;
    if (bytes == 4) {
        auto* out = reinterpret_cast<Uint32*>(target);
        for (std::size_t x = 0; x < column.size(); ++x) {
            out[x] = colours[source[column[x]] & 15];
        }
        return;
    }
    for (std::size_t x = 0; x < column.size(); ++x) {
        putValue(target + x * static_cast<std::size_t>(bytes), colours[source[column[x]] & 15], bytes);
    }
}

// Draws the screen into the window's surface on the 4:3 frame, the rest
// black, and shows it.
void refreshWindow(const Screen& s) {
    if (win.window == nullptr) {
        return;
    }
    // The surface is made again after a change of size; asking for it each
    // time gives the current one.
    SDL_Surface* surface = sdl.SDL_GetWindowSurface(win.window);
    if (surface == nullptr) {
        return;
    }
    win.shown = s.pixels;
    SDL_Rect dest = frameRect(surface->w, surface->h);
    win.sourceColumn.resize(static_cast<std::size_t>(std::max(dest.w, 0)));
    for (int x = 0; x < dest.w; ++x) {
        win.sourceColumn[static_cast<std::size_t>(x)] = static_cast<int>(std::int64_t(x) * s.width / dest.w);
    }
    if (SDL_MUSTLOCK(surface) && sdl.SDL_LockSurface(surface) != 0) {
        return;
    }
    const std::array<Uint32, 16> colours = surfaceColours(surface->format);
    const int bytes = surface->format->BytesPerPixel;
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    const auto pitch = static_cast<std::size_t>(surface->pitch);
    const auto rowBytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(bytes);
    const auto frameLeft = static_cast<std::size_t>(dest.x) * static_cast<std::size_t>(bytes);
    const auto frameBytes = static_cast<std::size_t>(dest.w) * static_cast<std::size_t>(bytes);
    // The letterbox bars are colour 0, black.
    auto clear = [&](Uint8* row, std::size_t from, std::size_t to) {
        if (colours[0] == 0) {
            std::memset(row + from, 0, to - from);
        } else {
            for (std::size_t at = from; at < to; at += static_cast<std::size_t>(bytes)) {
                putValue(row + at, colours[0], bytes);
            }
        }
    };
    int previousSource = -1;
    for (int y = 0; y < surface->h; ++y) {
        Uint8* row = pixels + static_cast<std::size_t>(y) * pitch;
        if (y < dest.y || y >= dest.y + dest.h) {
            clear(row, 0, rowBytes);
            continue;
        }
        clear(row, 0, frameLeft);
        clear(row, frameLeft + frameBytes, rowBytes);
        int source = static_cast<int>(std::int64_t(y - dest.y) * s.height / dest.h);
        if (source == previousSource) {
            // A row shown again (the screen scaled up) is a copy of the last.
            std::memcpy(row + frameLeft, row - pitch + frameLeft, frameBytes);
        } else {
            drawFrameRow(s.pixels.data() + static_cast<std::size_t>(source) * static_cast<std::size_t>(s.width),
                         row + frameLeft, colours, bytes);
        }
        previousSource = source;
    }
    if (SDL_MUSTLOCK(surface)) {
        sdl.SDL_UnlockSurface(surface);
    }
    sdl.SDL_UpdateWindowSurface(win.window);
}

void pushExtended(std::uint8_t scan) { pushKeyBytes({0, scan}); }

// Function keys F1..F10 with their shift state; false for other keys.
bool pushFunctionKey(SDL_Keycode key, Uint16 mod) {
    if (key < SDLK_F1 || key > SDLK_F10) {
        return false;
    }
    auto index = static_cast<std::uint8_t>(key - SDLK_F1);
    if (mod & KMOD_ALT) {
        pushExtended(static_cast<std::uint8_t>(ScanAltF1 + index));
    } else if (mod & KMOD_CTRL) {
        pushExtended(static_cast<std::uint8_t>(ScanCtrlF1 + index));
    } else if (mod & KMOD_SHIFT) {
        pushExtended(static_cast<std::uint8_t>(ScanShiftF1 + index));
    } else {
        pushExtended(static_cast<std::uint8_t>(ScanF1 + index));
    }
    return true;
}

// Without a window manager nothing puts the window back after full screen
// (SDL would keep the full-screen size and show a crop of the frame), so the
// windowed size and place are kept and restored here.
void toggleFullscreen(const Screen& s) {
    Uint32 flags = sdl.SDL_GetWindowFlags(win.window);
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        sdl.SDL_GetWindowSize(win.window, &win.windowed.width, &win.windowed.height);
        sdl.SDL_GetWindowPosition(win.window, &win.windowed.x, &win.windowed.y);
        sdl.SDL_SetWindowFullscreen(win.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        sdl.SDL_SetWindowFullscreen(win.window, 0);
        if (win.windowed.width > 0 && win.windowed.height > 0) {
            sdl.SDL_SetWindowSize(win.window, win.windowed.width, win.windowed.height);
            sdl.SDL_SetWindowPosition(win.window, win.windowed.x, win.windowed.y);
        }
    }
    refreshWindow(s);
}

// A toggle costs the window system's round trip, which cannot be cut short
// (SDL waits up to 100 ms for the window manager, the whole time on a bare X
// server), so typed-ahead toggles are only counted while the events are
// taken in, and the state they lead to is made once, when the toggle keys
// have paused this long: a flood of them never holds up what comes behind.
constexpr std::uint64_t ToggleSettleMs = 40;

// Makes a wanted toggle once the toggle keys have paused, unless the run is
// about to end (a closed window, a signal, an Esc waiting), which is acted
// on first; a toggle still wanted then is made at a later look at the
// events.  Returns the milliseconds until a settling toggle is due, or -1.
int makeWantedToggle(const Screen& s) {
    if (!win.toggleWanted || quitRequested() || pendingSignal() != 0 || escapeTyped()) {
        return -1;
    }
    const std::uint64_t quiet = millisecondsNow() - win.lastToggleTicks;
    if (quiet < ToggleSettleMs) {
        return static_cast<int>(ToggleSettleMs - quiet);
    }
    win.toggleWanted = false;
    toggleFullscreen(s);
    return -1;
}

// Keys that produce no text: control keys, extended keys and Alt+letter.
void handleKeyDown(const SDL_KeyboardEvent& event) {
    SDL_Keycode key = event.keysym.sym;
    Uint16 mod = event.keysym.mod;
    bool alt = (mod & KMOD_ALT) != 0;
    bool ctrl = (mod & KMOD_CTRL) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        win.toggleWanted = !win.toggleWanted;
        win.lastToggleTicks = millisecondsNow();
        return;
    }
    if (pushFunctionKey(key, mod)) {
        return;
    }
    switch (key) {
    case SDLK_ESCAPE: pushKeyBytes({KeyEsc}); return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: pushKeyBytes({13}); return;
    case SDLK_BACKSPACE: pushKeyBytes({8}); return;
    case SDLK_TAB: pushKeyBytes({9}); return;
    case SDLK_UP: pushExtended(ScanUp); return;
    case SDLK_DOWN: pushExtended(ScanDown); return;
    case SDLK_LEFT: pushExtended(ctrl ? ScanCtrlLeft : ScanLeft); return;
    case SDLK_RIGHT: pushExtended(ctrl ? ScanCtrlRight : ScanRight); return;
    case SDLK_PAGEUP: pushExtended(ScanPgUp); return;
    case SDLK_PAGEDOWN: pushExtended(ScanPgDn); return;
    case SDLK_HOME: pushExtended(ScanHome); return;
    case SDLK_END: pushExtended(ScanEnd); return;
    case SDLK_INSERT: pushExtended(ScanIns); return;
    case SDLK_DELETE: pushExtended(ScanDel); return;
    default: break;
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        auto letter = static_cast<std::size_t>(key - SDLK_a);
        if (alt) {
            pushExtended(letterScanCodes[letter]);
        } else if (ctrl) {
            pushKeyBytes({static_cast<std::uint8_t>(letter + 1)});
        }
    }
}

// Ordinary characters come from text input, so they follow the layout.
void handleText(const char* text) {
    if (sdl.SDL_GetModState() & (KMOD_ALT | KMOD_CTRL)) {
        return;
    }
    for (const char* c = text; *c != '\0'; ++c) {
        auto code = static_cast<unsigned char>(*c);
        if (code >= 32 && code < 127) {
            pushKeyBytes({code});
        }
    }
}

// Events that change the window show the screen again.
void handleEvent(const SDL_Event& event, const Screen& s) {
    switch (event.type) {
    case SDL_QUIT:
        requestQuit();
        break;
    case SDL_KEYDOWN:
        handleKeyDown(event.key);
        break;
    case SDL_TEXTINPUT:
        handleText(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            refreshWindow(s);
        }
        break;
    default:
        break;
    }
}

}  // namespace

bool windowVideoAvailable() { return startVideo(win.videoProblem); }

std::string windowVideoProblem() { return win.videoProblem; }

void windowReleaseVideo() {
    if (sdlLibraryLoaded()) {
        sdl.SDL_Quit();
    }
    win.videoStarted = false;
}

namespace {

void destroyWindow();

// A POSIX thread and not a std::thread: an exit() from inside a library
// (Xlib's on a lost display) must not find a joinable std::thread, whose
// destructor would abort the program.
// The bytes of the pipe: 's' a signal (the handler's), 'w' a new
// descriptor to watch, 'q' the end of the thread.
extern "C" void* runSignalWake(void* wakeAddress) {
    SignalWake& wake = *static_cast<SignalWake*>(wakeAddress);
    const auto push = [] {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        sdl.SDL_PushEvent(&event);
    };
    for (;;) {
        const int watched = wake.watched.load();
        pollfd requests[2] = {{wake.readEnd, POLLIN, 0}, {watched, POLLIN, 0}};
        if (::poll(requests, watched >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            return nullptr;
        }
        if (requests[0].revents != 0) {
            char byte = 0;
            ssize_t got = ::read(wake.readEnd, &byte, 1);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0 || byte == 'q') {
                return nullptr;
            }
            if (byte == 's') {
                push();
            }
        }
        // Once only, and only while that wait still watches it.
        int expected = watched;
        if (watched >= 0 && requests[1].revents != 0 && wake.watched.compare_exchange_strong(expected, -1)) {
            push();
        }
    }
}

// Without the thread a signal still ends the program, only at the next event.
void startSignalWake() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    // The handler never blocks on a full pipe; the thread does block reading.
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) & ~O_NONBLOCK);
    win.wake.readEnd = ends[0];
    win.wake.writeEnd = ends[1];
    // The thread takes no signals itself: they stay with the main thread,
    // whose blocked reads and writes they must interrupt.
    const sigset_t handled = handledSignals();
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &handled, &previous);
    win.wake.watched.store(-1);
    int created = ::pthread_create(&win.wake.thread, nullptr, runSignalWake, &win.wake);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (created != 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        win.wake.readEnd = -1;
        win.wake.writeEnd = -1;
        return;
    }
    win.wake.running = true;
    setSignalWakeDescriptor(ends[1]);
}

void stopSignalWake() {
    if (!win.wake.running) {
        return;
    }
    setSignalWakeDescriptor(-1);
    // The pipe has room for the byte: the thread empties it as it goes.
    while (::write(win.wake.writeEnd, "q", 1) < 0 && (errno == EINTR || errno == EAGAIN)) {
    }
    ::pthread_join(win.wake.thread, nullptr);
    ::close(win.wake.readEnd);
    ::close(win.wake.writeEnd);
    win.wake.readEnd = -1;
    win.wake.writeEnd = -1;
    win.wake.watched.store(-1);
    win.wake.running = false;
}

// Creates the window for the screen and shows it.
bool createWindow(const PresenterOptions& options, const Screen& s, std::string& error) {
    if (!startVideo(error)) {
        return false;
    }
    int scale = 1;
    SDL_DisplayMode desktop;
    if (sdl.SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        scale = std::max(1, std::min(desktop.w * 9 / 10 / FrameWidth, desktop.h * 9 / 10 / FrameHeight));
    }
    win.windowed = WindowPlace{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, FrameWidth * scale, FrameHeight * scale};
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int quiet = silenceStandardError();
    win.window = sdl.SDL_CreateWindow(options.title.c_str(), win.windowed.x, win.windowed.y, win.windowed.width,
                                      win.windowed.height, flags);
    SDL_Surface* surface = win.window != nullptr ? sdl.SDL_GetWindowSurface(win.window) : nullptr;
    restoreStandardError(quiet);
    if (win.window == nullptr) {
        error = sdl.SDL_GetError();
        return false;
    }
    if (surface == nullptr) {
        error = sdl.SDL_GetError();
        destroyWindow();
        return false;
    }
    sdl.SDL_StartTextInput();
    startSignalWake();
    refreshWindow(s);
    return true;
}

void presentChanged(const Screen& s) {
    // The idle wait presents again and again while nothing changes: only a
    // changed screen is converted and sent to the window.
    if (win.window != nullptr && win.shown != s.pixels) {
        refreshWindow(s);
    }
}

void takeEvents(const Screen& s, int timeoutMs) {
    // A wait ends when a settling toggle is due.
    const int toggleDue = makeWantedToggle(s);
    if (toggleDue >= 0 && timeoutMs != 0) {
        timeoutMs = timeoutMs < 0 ? toggleDue : std::min(timeoutMs, toggleDue);
    }
    SDL_Event event;
    if (timeoutMs < 0) {
        if (sdl.SDL_WaitEvent(&event) != 0) {
            handleEvent(event, s);
        }
    } else if (timeoutMs > 0) {
        if (sdl.SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
            handleEvent(event, s);
        }
    }
    while (sdl.SDL_PollEvent(&event) != 0) {
        handleEvent(event, s);
    }
    makeWantedToggle(s);
}

void destroyWindow() {
    stopSignalWake();
    if (win.window != nullptr) {
        sdl.SDL_DestroyWindow(win.window);
    }
    win.window = nullptr;
    win.shown.clear();
    win.toggleWanted = false;
    // The video subsystem stays up until the process ends, which closes the
    // display connection anyway.
}

// When the window is shown: it is created at the first picture, presented
// about 60 times a second at most, and its events are taken in at most every
// 2 ms by the long loops' polls.

struct WindowPace {
    PresenterOptions options;
    bool open = false;            // showing; false again once the window failed
    bool failed = false;          // the window could not be created
    std::string failure;          // the window system's reason
    bool windowShown = false;     // the window exists now
    bool windowWasShown = false;  // it was created since the presenter opened
    std::uint64_t lastPresentTicks = 0;
    std::uint64_t lastPumpTicks = 0;
};

WindowPace pace;

constexpr std::uint64_t PresentIntervalMs = 16;
constexpr std::uint64_t PumpIntervalMs = 2;

bool somethingDrawn(const Screen& s) {
    return std::any_of(s.pixels.begin(), s.pixels.end(), [](std::uint8_t p) { return p != 0; });
}

// Creates the window at the first picture: a wait for a key always needs
// one (the user must see where to type), a poll only once something is drawn.
// A window that cannot be created is recorded, and nothing is shown from
// then on: the caller ends the run (presenterFailed).
bool windowReady(const Screen& s, bool waiting) {
    if (pace.windowShown) {
        return true;
    }
    if (!waiting && !somethingDrawn(s)) {
        return false;
    }
    std::string error;
    if (!createWindow(pace.options, s, error)) {
        pace.failed = true;
        pace.failure = error;
        pace.open = false;
        return false;
    }
    pace.windowShown = true;
    pace.windowWasShown = true;
    return true;
}

bool openWindowPresenter(const PresenterOptions& options, std::string& error) {
    pace = WindowPace{};
    pace.options = options;
    if (!windowVideoAvailable()) {
        error = windowVideoProblem();
        return false;
    }
    pace.open = true;
    return true;
}

void presentWindow(const Screen& s, bool force) {
    if (!pace.open) {
        return;
    }
    std::uint64_t now = millisecondsNow();
    if (!force && now - pace.lastPresentTicks < PresentIntervalMs) {
        return;
    }
    if (!windowReady(s, force)) {
        return;
    }
    pace.lastPresentTicks = now;
    presentChanged(s);
}

void serviceWindow(const Screen& s) {
    if (!pace.open) {
        return;
    }
    std::uint64_t now = millisecondsNow();
    if (now - pace.lastPumpTicks < PumpIntervalMs) {
        return;
    }
    pace.lastPumpTicks = now;
    presentWindow(s, false);
    if (pace.windowShown) {
        takeEvents(s, 0);
    }
}

void pumpWindow(const Screen& s, int timeoutMs) {
    if (pace.open && windowReady(s, timeoutMs != 0)) {
        takeEvents(s, timeoutMs);
    }
}

// Without the wake thread the descriptor is looked at between short waits.
constexpr int UnwatchedLookMs = 20;

void waitWindow(const Screen& s, int descriptor, int timeoutMs) {
    if (!pace.open || !windowReady(s, true)) {
        waitForDescriptor(descriptor, timeoutMs);
        return;
    }
    if (descriptor >= 0 && !win.wake.running) {
        const std::uint64_t end = timeoutMs < 0 ? UINT64_MAX : millisecondsNow() + static_cast<std::uint64_t>(timeoutMs);
        do {
            takeEvents(s, UnwatchedLookMs);
            pollfd request{descriptor, POLLIN, 0};
            if (keyWaiting() || pendingSignal() != 0 || ::poll(&request, 1, 0) != 0) {
                return;
            }
        } while (millisecondsNow() < end);
        return;
    }
    if (descriptor >= 0) {
        win.wake.watched.store(descriptor);
        // The thread takes the descriptor in at once, even in a poll already.
        ssize_t written = ::write(win.wake.writeEnd, "w", 1);
        (void)written;
    }
    takeEvents(s, timeoutMs);
    win.wake.watched.store(-1);
}

void closeWindowPresenter() {
    if (pace.windowShown) {
        destroyWindow();
    }
    pace.windowShown = false;
    pace.open = false;
}

void titleWindow(const std::string& title) {
    pace.options.title = title;
    if (win.window != nullptr) {
        sdl.SDL_SetWindowTitle(win.window, title.c_str());
    }
}

bool windowPresenterWasShown() { return pace.windowWasShown; }

bool windowPresenterFailed() { return pace.failed; }

std::string windowPresenterFailureReason() { return pace.failure; }

}  // namespace

const PresenterBackend windowPresenter{openWindowPresenter,  presentWindow,           serviceWindow,
                                       pumpWindow,           waitWindow,              closeWindowPresenter,
                                       titleWindow,          windowPresenterWasShown, windowPresenterFailed,
                                       windowPresenterFailureReason};
