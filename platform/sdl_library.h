// SDL2 is loaded only when a window is wanted (at the start-up check for a
// display of a run without --png), so offscreen runs (--png, the tests)
// never pay for loading it and the many libraries behind it.
#pragma once

#include <SDL.h>

#include <string>

#define VP_SDL_FUNCTIONS(X)                                                                            \
    X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_GetCurrentVideoDriver)                              \
    X(SDL_GetDesktopDisplayMode) X(SDL_GetError) X(SDL_GetModState) X(SDL_GetWindowFlags)              \
    X(SDL_GetWindowPosition) X(SDL_GetWindowSize) X(SDL_GetWindowSurface) X(SDL_InitSubSystem)          \
    X(SDL_LockSurface) X(SDL_LogSetOutputFunction) X(SDL_MapRGB) X(SDL_PollEvent) X(SDL_PushEvent)      \
    X(SDL_Quit) X(SDL_QuitSubSystem) X(SDL_SetHint) X(SDL_SetWindowFullscreen) X(SDL_SetWindowPosition) \
    X(SDL_SetWindowSize) X(SDL_SetWindowTitle) X(SDL_StartTextInput) X(SDL_UnlockSurface)              \
    X(SDL_UpdateWindowSurface)                                                                         \
    X(SDL_WaitEvent) X(SDL_WaitEventTimeout)

// The SDL functions the window uses, resolved from the loaded library.
struct SdlLibrary {
#define VP_SDL_POINTER(name) decltype(&::name) name = nullptr;
    VP_SDL_FUNCTIONS(VP_SDL_POINTER)
#undef VP_SDL_POINTER
};

extern SdlLibrary sdl;

// Loads the library once; false with the reason in error when it is missing
// or is not a usable SDL2 (the reason names the library file).
bool loadSdlLibrary(std::string& error);
bool sdlLibraryLoaded();
