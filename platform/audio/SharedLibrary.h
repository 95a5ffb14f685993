#pragma once

#include <string>

namespace libQVAudio {

// A system library opened with dlopen when it is first needed, so that the
// program does not map it at start-up. The library stays loaded for the life
// of the process (its code may run on threads it started).
class SharedLibrary {
public:
    // Opens `soname` (e.g. "libpulse.so.0"); false with the loader's message in
    // `reason` when it cannot be loaded.
    [[nodiscard]] bool Open(const char* soname, std::string& reason);

    // Resolves `name` into `function`; false (and `reason`) when it is missing.
    template <class Function>
    [[nodiscard]] bool Resolve(const char* name, Function*& function, std::string& reason) const
    {
        void* address = Symbol(name, reason);
        function = reinterpret_cast<Function*>(address);
        return address != nullptr;
    }

private:
    void* Symbol(const char* name, std::string& reason) const;

    void* handle_ = nullptr;
    std::string soname_;
};

} // namespace libQVAudio
