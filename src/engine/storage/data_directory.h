#pragma once

#include <string>
#include <string_view>

namespace engine {

// The one directory where the game keeps what survives a restart: record
// files, downloaded songs and the key-value store. By default
// $XDG_DATA_HOME/zunder (~/.local/share/zunder); the shell's --data-dir
// replaces it before anything is read.
class DataDirectory {
  public:
    // The directory, created (owner-only) if it does not exist yet.
    static const std::string& Path();
    // Use DIR instead of the default from now on; an empty DIR restores the default.
    static void SetPath(std::string dir);
    // A file directly in the directory.
    static std::string PathFor(std::string_view fileName);
    // The default the platform gives when nothing overrides it.
    static std::string DefaultPath();

  private:
    static std::string override_;
    static std::string resolved_;
};

}  // namespace engine
