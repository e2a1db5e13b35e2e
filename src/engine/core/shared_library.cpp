/*
 * Opens a library through SDL and looks up functions in it by name, logging what fails.
 */
#include "engine/core/shared_library.h"

#include <SDL_loadso.h>

#include "engine/core/log.h"

namespace engine {

SharedLibrary::SharedLibrary(const char* soname)
    : handle_(SDL_LoadObject(soname)), soname_(soname) {
    if (!handle_) Log::Write("cannot open " + soname_ + ": " + SDL_GetError());
}

void* SharedLibrary::Symbol(const char* name) {
    void* fn = handle_ ? SDL_LoadFunction(handle_, name) : nullptr;
    // Without a handle the constructor has already logged the failure, so lookups stay quiet.
    if (handle_ && !fn) Log::Write(soname_ + " has no " + name);
    return fn;
}

}  // namespace engine
