/*
 * Reads, replaces, moves and deletes whole files through POSIX calls, with results given as a
 * bool, a count or an optional. Replacement goes through a temporary name beside the target and a
 * final rename, so a reader finds a complete old or new file. The temporary names share one shape,
 * by which RemoveStaleTemporaries later recognizes what an interrupted run left. Descriptors are
 * held by FileDescriptor, so early returns close them too.
 */
#include "engine/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

// WriteAtomic's temporary files are NAME.tmp and the six characters mkostemp picks.
constexpr std::string_view kTemporaryInfix = ".tmp";
constexpr std::size_t kTemporarySuffix = 6;
static_assert(Files::kTemporaryNameExtra == kTemporaryInfix.size() + kTemporarySuffix);

// Accepts "kv.sqlite3.tmpAb12Cd": the last ".tmp" is at 10, and 10 + 4 + 6 is the full length of
// 20. A bare ".tmpAb12Cd" is refused because no file name precedes the infix.
bool IsTemporaryName(std::string_view name) {
    const std::size_t infix = name.rfind(kTemporaryInfix);
    if (infix == std::string_view::npos || infix == 0 ||
        name.size() != infix + kTemporaryInfix.size() + kTemporarySuffix)
        return false;
    const std::string_view suffix = name.substr(infix + kTemporaryInfix.size());
    return std::all_of(suffix.begin(), suffix.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

void LogFailure(std::string_view what, const std::string& path, int error) {
    Log::Write(std::string(what) + " " + path + ": " + std::strerror(error));
}

// Closes the descriptor when the scope ends, whatever path leaves it.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    // A copy would close the same descriptor twice, perhaps after its number was given to another
    // file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports whether the close itself succeeded.
    bool Close() {
        const int fd = fd_;
        // Cleared first so that the destructor does not close the number again, even when close
        // reports an error.
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteFully(int fd, std::string_view bytes) {
    // write may take less than it is offered: of 10000 bytes it might accept 4096, and the loop
    // goes on with the other 5904. Empty input succeeds without a call.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing already written.
void SyncDirectoryOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare name such as "a.txt" has an empty parent, which stands for the current directory.
    const std::filesystem::path dir = parent.empty() ? std::filesystem::path(".") : parent;
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

// Follows symbolic links, unlike IsFileOrAbsent; a dangling link or a directory gives false.
bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> Files::ReadAll(const std::string& path, std::size_t maxBytes) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // A missing file is an ordinary answer and stays out of the log.
        if (errno != ENOENT) LogFailure("cannot open", path, errno);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            LogFailure("cannot read", path, errno);
            return std::nullopt;
        }
        if (n == 0) break;
        // Checked before appending, so the string never outgrows maxBytes; a file of exactly
        // maxBytes passes.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            Log::Write("file too large: " + path);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

bool Files::WriteAtomic(const std::string& path, std::string_view bytes) {
    std::string temp = path + std::string(kTemporaryInfix) + "XXXXXX";
    // mkostemp writes the chosen characters into temp, which then holds the real name. It creates
    // the file for the owner only, and the rename carries that mode over to the target.
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        LogFailure("cannot create", temp, errno);
        return false;
    }
    // The content must be on disk before the rename, or a crash could leave the final name on
    // incomplete data. The close is checked as well because some file systems report a write error
    // only there.
    if (!WriteFully(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.Close()) {
        LogFailure("cannot write", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        LogFailure("cannot replace", path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectoryOf(path);
    return true;
}

bool Files::Remove(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    LogFailure("cannot delete", path, errno);
    return false;
}

bool Files::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    LogFailure("cannot rename", from, errno);
    return false;
}

std::optional<std::string> Files::MoveAside(const std::string& path) {
    std::string aside = path + ".damaged";
    // For "save" the names are save.damaged, save.damaged-2 and so on; the round with n = 10 tries
    // save.damaged-9 and then gives up.
    for (int n = 2;; ++n) {
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        // A directory cannot replace a file, nor a file a directory, nor
        // anything a directory that still holds files: try the next name.
        if (errno != EISDIR && errno != ENOTDIR && errno != ENOTEMPTY && errno != EEXIST) break;
        if (n > 9) break;
        aside = path + ".damaged-" + std::to_string(n);
    }
    LogFailure("cannot move aside", path, errno);
    return std::nullopt;
}

bool Files::KeepCopy(const std::string& from, const std::string& to) {
    std::string temp = to + std::string(kTemporaryInfix) + "XXXXXX";
    {
        // A unique free name for the link: mkostemp makes it, unlink frees it again.
        FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
        if (fd.get() < 0) {
            LogFailure("cannot create", temp, errno);
            return false;
        }
    }
    ::unlink(temp.c_str());
    // link refuses a name that exists, so the second name is made under temp and then renamed onto
    // the target.
    if (::link(from.c_str(), temp.c_str()) == 0) {
        if (::rename(temp.c_str(), to.c_str()) == 0) return true;
        LogFailure("cannot replace", to, errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Reached when the link fails, for example on a file system without hard links. ReadAll's
    // default limit applies here, so a larger file makes the copy fail.
    const auto bytes = ReadAll(from);
    return bytes && WriteAtomic(to, *bytes);
}

bool Files::IsFileOrAbsent(const std::string& path) {
    struct stat st {};
    // Only ENOENT shows that nothing is there; a path that cannot be examined gives false.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

int Files::RemoveStaleTemporaries(const std::string& dir) {
    constexpr std::time_t kStaleSeconds = 60;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (!IsTemporaryName(name)) continue;
        struct stat st {};
        // lstat looks at the entry itself, so a link with a matching name is left alone. A file
        // last modified 59 seconds ago stays and one of 60 goes; a modification time in the future
        // gives a negative age and stays too.
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            now - st.st_mtime < kStaleSeconds)
            continue;
        if (::unlink(entry.path().c_str()) == 0) {
            Log::Write("removed " + entry.path().string() + ", left by an interrupted save");
            ++removed;
        }
    }
    return removed;
}

}  // namespace engine
