// The SDL2 window: shows the screen on a 4:3 frame, integer-scaled where it
// fits and letterboxed in black, and turns key events into key bytes.

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/presenter.h"
#include "platform/screen.h"
#include "platform/sdl_library.h"

namespace {

// The window's size and place before it went full screen.
struct WindowPlace {
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int width = 0;
    int height = 0;
};

struct WindowRecord {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureHeight = 0;
    std::vector<Uint32> rgb;
    std::vector<std::uint8_t> shown;  // the colour numbers last put in the window
    WindowPlace windowed;
    bool videoStarted = false;
    std::string videoProblem;         // why the video subsystem gave no screen
};

WindowRecord win;

constexpr int FrameWidth = 640;   // the 4:3 frame every screen is shown on
constexpr int FrameHeight = 480;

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

// Converts the screen to the window's colours and shows it.
void refreshWindow() {
    if (win.renderer == nullptr) {
        return;
    }
    const Screen& s = screen();
    win.shown = s.pixels;
    win.rgb.resize(s.pixels.size());
    for (std::size_t i = 0; i < s.pixels.size(); ++i) {
        const PaletteColour& c = screenPalette[s.pixels[i] & 15];
        win.rgb[i] = 0xFF000000u | (Uint32(c.red) << 16) | (Uint32(c.green) << 8) | c.blue;
    }
    sdl.SDL_UpdateTexture(win.texture, nullptr, win.rgb.data(), s.width * 4);
    int w = 0;
    int h = 0;
    sdl.SDL_GetRendererOutputSize(win.renderer, &w, &h);
    SDL_Rect dest = frameRect(w, h);
    sdl.SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
    sdl.SDL_RenderClear(win.renderer);
    sdl.SDL_RenderCopy(win.renderer, win.texture, nullptr, &dest);
    sdl.SDL_RenderPresent(win.renderer);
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
void toggleFullscreen() {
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
    refreshWindow();
}

// Keys that produce no text: control keys, extended keys and Alt+letter.
void handleKeyDown(const SDL_KeyboardEvent& event) {
    SDL_Keycode key = event.keysym.sym;
    Uint16 mod = event.keysym.mod;
    bool alt = (mod & KMOD_ALT) != 0;
    bool ctrl = (mod & KMOD_CTRL) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        toggleFullscreen();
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

void handleEvent(const SDL_Event& event) {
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
            refreshWindow();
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

void windowSetTitle(const std::string& title) {
    if (win.window != nullptr) {
        sdl.SDL_SetWindowTitle(win.window, title.c_str());
    }
}

bool windowOpen(const PresenterOptions& options, std::string& error) {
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
    if (win.window != nullptr) {
        win.renderer = sdl.SDL_CreateRenderer(win.window, -1, 0);
        if (win.renderer == nullptr) {
            win.renderer = sdl.SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    restoreStandardError(quiet);
    if (win.window == nullptr) {
        error = sdl.SDL_GetError();
        return false;
    }
    if (win.renderer == nullptr) {
        error = sdl.SDL_GetError();
        sdl.SDL_DestroyWindow(win.window);
        win.window = nullptr;
        return false;
    }
    const Screen& s = screen();
    win.textureHeight = s.height;
    win.texture = sdl.SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    s.width, s.height);
    if (win.texture == nullptr) {
        error = sdl.SDL_GetError();
        windowClose();
        return false;
    }
    sdl.SDL_StartTextInput();
    refreshWindow();
    return true;
}

void windowPresent() {
    // The idle wait presents again and again while nothing changes: only a
    // changed screen is converted and sent to the window.
    if (win.renderer != nullptr && win.shown != screen().pixels) {
        refreshWindow();
    }
}

void windowPump(int timeoutMs) {
    SDL_Event event;
    if (timeoutMs > 0) {
        if (sdl.SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
            handleEvent(event);
        }
    }
    while (sdl.SDL_PollEvent(&event) != 0) {
        handleEvent(event);
    }
}

void windowClose() {
    if (win.texture != nullptr) {
        sdl.SDL_DestroyTexture(win.texture);
    }
    if (win.renderer != nullptr) {
        sdl.SDL_DestroyRenderer(win.renderer);
    }
    if (win.window != nullptr) {
        sdl.SDL_DestroyWindow(win.window);
    }
    win.texture = nullptr;
    win.renderer = nullptr;
    win.window = nullptr;
    win.shown.clear();
    // The video subsystem stays up until the process ends, which closes the
    // display connection anyway; shutting it down here would only run the GL
    // driver's display teardown, whose leaks the leak checker then reports.
}
