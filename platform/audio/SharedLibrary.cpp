/*
 * Wraps dlopen and dlsym and turns a failure of either into a message for the caller; symbols
 * resolve only after Open has succeeded.
 */
#include "platform/audio/SharedLibrary.h"

#include <dlfcn.h>

namespace libQVAudio {

bool SharedLibrary::Open(const char* soname, std::string& reason)
{
    soname_ = soname;
    // RTLD_NOW makes unresolved functions fail here, not at a later call.
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* error = ::dlerror();
        reason = std::string(soname) + " cannot be loaded: " + (error ? error : "unknown error");
        return false;
    }
    return true;
}

void* SharedLibrary::Symbol(const char* name, std::string& reason) const
{
    void* address = handle_ ? ::dlsym(handle_, name) : nullptr;
    if (!address)
        reason = soname_ + " has no " + name;
    return address;
}

} // namespace libQVAudio
