/*
 * Fills a table of SDL function pointers from the shared library at run time. loadSdlLibrary
 * resolves each name into a local table and publishes it only when none is lacking, so a failed
 * load leaves sdl as it was and can be tried again.
 */
#include "platform/sdl_library.h"

#include <dlfcn.h>

SdlLibrary sdl;

namespace {

constexpr const char* SdlFileName = "libSDL2-2.0.so.0";

void* sdlHandle = nullptr;

}  // namespace

bool loadSdlLibrary(std::string& error) {
    if (sdlHandle != nullptr) {
        return true;
    }
    void* handle = dlopen(SdlFileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror names the file and says why it could not be loaded.
        const char* reason = dlerror();
        error = reason != nullptr ? reason : std::string(SdlFileName) + ": cannot be loaded";
        return false;
    }
    SdlLibrary loaded;
#define VP_SDL_RESOLVE(name)                                                  \
    loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    if (loaded.name == nullptr) {                                             \
        error = std::string(SdlFileName) + " has no " #name;                  \
        dlclose(handle);                                                      \
        return false;                                                         \
    }
    VP_SDL_FUNCTIONS(VP_SDL_RESOLVE)
#undef VP_SDL_RESOLVE
    sdl = loaded;
    // This handle marks the library as loaded; it is never closed, since the pointers in sdl lead
    // into it.
    sdlHandle = handle;
    return true;
}

bool sdlLibraryLoaded() { return sdlHandle != nullptr; }
