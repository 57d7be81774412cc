// Loaded with LD_PRELOAD into the program by bench/window_bench.sh: notes the
// moment the window shows its first frame.  The program resolves SDL's
// functions with dlsym on the library it loaded, so dlsym is wrapped here and
// hands out a wrapper of each presenting call instead.  At its first call the
// wrapper writes the CLOCK_REALTIME nanoseconds to the file named by
// VP_FIRST_FRAME_FILE, after the frame has gone to the window: first the
// frame's, then on the next line those of the steps before it (SDL loaded,
// video start begun and done, window creation begun), 0 for a step not seen.
// When VP_PRESENT_LOG names a file, every presenting call after that also
// appends its CLOCK_REALTIME nanoseconds to it, one a line
// (bench/follow_bench.sh times a followed file's lines with them).
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace {

using DlsymFunction = void* (*)(void*, const char*);
using PresentFunction = void (*)(void*);
using UpdateSurfaceFunction = int (*)(void*);
using UpdateRectsFunction = int (*)(void*, const void*, int);
using InitFunction = int (*)(unsigned);
using CreateWindowFunction = void* (*)(const char*, int, int, int, int, unsigned);

PresentFunction realPresent = nullptr;
UpdateSurfaceFunction realUpdateSurface = nullptr;
UpdateRectsFunction realUpdateRects = nullptr;
InitFunction realInit = nullptr;
CreateWindowFunction realCreateWindow = nullptr;
bool noted = false;

enum Step { Loaded, InitBegun, InitDone, WindowBegun, StepCount };
long long stepTimes[StepCount] = {};

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void noteStep(Step step) {
    if (stepTimes[step] == 0) {
        stepTimes[step] = nowNs();
    }
}

DlsymFunction realDlsym() {
    static DlsymFunction real = nullptr;
    if (real == nullptr) {
        for (const char* version : {"GLIBC_2.34", "GLIBC_2.2.5"}) {
            real = reinterpret_cast<DlsymFunction>(dlvsym(RTLD_NEXT, "dlsym", version));
            if (real != nullptr) {
                break;
            }
        }
    }
    return real;
}

// Every frame's time, to VP_PRESENT_LOG when it is set.
void noteFrame() {
    static int log = -2;
    if (log == -2) {
        const char* path = std::getenv("VP_PRESENT_LOG");
        log = path == nullptr ? -1 : open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }
    if (log < 0) {
        return;
    }
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%lld\n", nowNs());
    ssize_t written = write(log, text, static_cast<std::size_t>(length));
    (void)written;
}

void noteFirstFrame() {
    noteFrame();
    if (noted) {
        return;
    }
    noted = true;
    long long frame = nowNs();
    const char* path = std::getenv("VP_FIRST_FRAME_FILE");
    if (path == nullptr) {
        return;
    }
    char text[160];
    int length = std::snprintf(text, sizeof text, "%lld\n%lld %lld %lld %lld\n", frame, stepTimes[Loaded],
                               stepTimes[InitBegun], stepTimes[InitDone], stepTimes[WindowBegun]);
    int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file >= 0) {
        ssize_t written = write(file, text, static_cast<std::size_t>(length));
        (void)written;
        close(file);
    }
}

extern "C" int probeInit(unsigned flags) {
    noteStep(InitBegun);
    int result = realInit(flags);
    noteStep(InitDone);
    return result;
}

extern "C" void* probeCreateWindow(const char* title, int x, int y, int w, int h, unsigned flags) {
    noteStep(WindowBegun);
    return realCreateWindow(title, x, y, w, h, flags);
}

extern "C" void probePresent(void* renderer) {
    realPresent(renderer);
    noteFirstFrame();
}

extern "C" int probeUpdateSurface(void* window) {
    int result = realUpdateSurface(window);
    noteFirstFrame();
    return result;
}

extern "C" int probeUpdateRects(void* window, const void* rects, int count) {
    int result = realUpdateRects(window, rects, count);
    noteFirstFrame();
    return result;
}

}  // namespace

extern "C" void* dlsym(void* handle, const char* name) {
    void* found = realDlsym()(handle, name);
    if (found == nullptr) {
        return found;
    }
    if (std::strcmp(name, "SDL_InitSubSystem") == 0) {
        noteStep(Loaded);
        realInit = reinterpret_cast<InitFunction>(found);
        return reinterpret_cast<void*>(probeInit);
    }
    if (std::strcmp(name, "SDL_CreateWindow") == 0) {
        realCreateWindow = reinterpret_cast<CreateWindowFunction>(found);
        return reinterpret_cast<void*>(probeCreateWindow);
    }
    if (std::strcmp(name, "SDL_RenderPresent") == 0) {
        realPresent = reinterpret_cast<PresentFunction>(found);
        return reinterpret_cast<void*>(probePresent);
    }
    if (std::strcmp(name, "SDL_UpdateWindowSurface") == 0) {
        realUpdateSurface = reinterpret_cast<UpdateSurfaceFunction>(found);
        return reinterpret_cast<void*>(probeUpdateSurface);
    }
    if (std::strcmp(name, "SDL_UpdateWindowSurfaceRects") == 0) {
        realUpdateRects = reinterpret_cast<UpdateRectsFunction>(found);
        return reinterpret_cast<void*>(probeUpdateRects);
    }
    return found;
}
