/*
 * Settles where the game's saved data lives, creates that directory and remembers it. The first
 * Path() call takes the override or the platform default and clears old temporary files out of it;
 * later calls return the remembered string. SetPath forgets it, so the next Path() call goes
 * through these steps again.
 */
#include "engine/storage/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/save_failures.h"

namespace engine {

std::string DataDirectory::override_;
std::string DataDirectory::resolved_;

namespace {

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    return ".";
}

void CreateOwnerOnly(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return;
    // create_directories also returns false when the directory is already there, so the error code
    // decides what counts as a failure.
    if (!std::filesystem::create_directories(dir, ec) && ec) {
        Log::Write("data directory " + dir.string() + " cannot be created: " + ec.message());
        return;
    }
    // Replaces the mode the umask gave the final directory; one that existed before has returned
    // above and keeps its own.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
}

}  // namespace

std::string DataDirectory::DefaultPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base = (xdg != nullptr && xdg[0] == '/')
                                     ? std::filesystem::path(xdg)
                                     : std::filesystem::path(HomeDirectory()) / ".local" / "share";
    return (base / "zunder").string();
}

const std::string& DataDirectory::Path() {
    if (resolved_.empty()) {
        resolved_ = override_.empty() ? DefaultPath() : override_;
        CreateOwnerOnly(resolved_);
        Files::RemoveStaleTemporaries(resolved_);
    }
    return resolved_;
}

void DataDirectory::SetPath(std::string dir) {
    override_ = std::move(dir);
    resolved_.clear();
    // The new directory may fail for its own reasons, so its first failure is announced afresh.
    SaveFailures::Reset();
}

std::string DataDirectory::PathFor(std::string_view fileName) {
    return (std::filesystem::path(Path()) / fileName).string();
}

}  // namespace engine
