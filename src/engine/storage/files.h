#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Plain file operations on whole files. None of them throws; failures are
// logged once and reported through the result.
class Files {
  public:
    static bool Exists(const std::string& path);
    // The whole file, or nothing when it cannot be read. Files larger than
    // maxBytes count as unreadable.
    static std::optional<std::string> ReadAll(const std::string& path,
                                              std::size_t maxBytes = kDefaultMaxRead);
    // Replaces the file so that a crash at any moment leaves either the old
    // or the new content: a temporary file in the same directory is written,
    // flushed to disk and renamed over the old one.
    static bool WriteAtomic(const std::string& path, std::string_view bytes);
    // Deletes the file; a file that is already gone counts as success.
    static bool Remove(const std::string& path);
    // Renames from over to, replacing what was there.
    static bool Rename(const std::string& from, const std::string& to);
    // Keeps a damaged file, directory or link out of the way for inspection:
    // renames it to PATH.damaged, replacing an older one of the same kind, or
    // to the first free PATH.damaged-N when that name holds another kind. The
    // name it now has, or nothing when it could not be moved.
    static std::optional<std::string> MoveAside(const std::string& path);
    // Makes `to` a copy of the file at `from` as it is now (a second name for it where the
    // file system allows, else a copy), replacing `to` whole; `from` is untouched.
    static bool KeepCopy(const std::string& from, const std::string& to);
    // True when nothing is at path or a regular file is; false for a
    // directory, a symbolic link (not followed) or anything else.
    static bool IsFileOrAbsent(const std::string& path);
    // Deletes the temporary files that WriteAtomic leaves when the game is
    // killed mid-write, directly in dir and older than a minute (a write
    // under way in another process is younger). Returns how many went.
    static int RemoveStaleTemporaries(const std::string& dir);

    static constexpr std::size_t kDefaultMaxRead = 64u << 20;
    // Bytes WriteAtomic's temporary file adds to the file's own name.
    static constexpr std::size_t kTemporaryNameExtra = 10;
};

}  // namespace engine
