#include "platform/sdl_library.h"

#include <dlfcn.h>

SdlLibrary sdl;

namespace {

void* sdlHandle = nullptr;

}  // namespace

bool loadSdlLibrary(std::string& error) {
    if (sdlHandle != nullptr) {
        return true;
    }
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load libSDL2-2.0.so.0";
        return false;
    }
    SdlLibrary loaded;
#define VP_SDL_RESOLVE(name)                                                         \
    loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));        \
    if (loaded.name == nullptr) {                                                    \
        error = "libSDL2-2.0.so.0 has no " #name;                                    \
        dlclose(handle);                                                             \
        return false;                                                                \
    }
    VP_SDL_FUNCTIONS(VP_SDL_RESOLVE)
#undef VP_SDL_RESOLVE
    sdl = loaded;
    sdlHandle = handle;
    return true;
}

bool sdlLibraryLoaded() { return sdlHandle != nullptr; }
