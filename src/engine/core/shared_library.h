#pragma once

#include <string>

namespace engine {

// A shared library opened at run time instead of by the loader at start, so
// the game pays for it (and for everything it pulls in) only once it is
// needed. Functions are looked up by name; the library stays open for the
// life of the process, as the code that used it may still be on the stack of
// another thread when the program ends.
class SharedLibrary {
  public:
    // Null handle, with a log line, when the library cannot be opened.
    explicit SharedLibrary(const char* soname);
    bool ok() const { return handle_ != nullptr; }
    // Fills fn with the named function; false (and a log line) when missing.
    template <class F>
    bool Find(F& fn, const char* name) {
        fn = reinterpret_cast<F>(Symbol(name));
        return fn != nullptr;
    }

  private:
    void* Symbol(const char* name);

    void* handle_ = nullptr;
    std::string soname_;
};

}  // namespace engine
