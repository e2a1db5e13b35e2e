#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What became of reading one entry out of an archive.
enum class ZipReadStatus {
    Ok,             // the entry's bytes were read and checked
    NoEntry,        // a readable archive without a file entry of that name
    NotArchive,     // not a ZIP archive at all, or one cut short
    WrongPassword,  // the entry is encrypted under another password
    Damaged,        // the entry cannot be decompressed or fails its checksum
    Unreadable,     // the archive's file cannot be read (file-level readers only)
};

const char* ToString(ZipReadStatus status);

struct ZipEntryData {
    ZipReadStatus status = ZipReadStatus::NotArchive;
    std::vector<std::uint8_t> bytes;
    // The archive's comment, read alongside an entry that was read.
    std::string comment;
};

// ZIP archives of one password-protected entry, built and read in memory so
// that the caller decides how the bytes reach the disk. Entries are deflated
// and encrypted with the traditional PKWARE scheme, which every unzip tool
// reads.
class ZipArchive {
  public:
    // The archive bytes, or nothing when the archive cannot be built. A
    // non-empty comment (at most 65535 bytes) becomes the archive's comment.
    static std::optional<std::string> BuildSingleEntry(const std::string& password,
                                                       const std::string& entryName,
                                                       std::string_view content,
                                                       std::string_view comment = {});
    // The first file entry named exactly entryName (directories are skipped),
    // decrypted and decompressed. Entries larger than maxBytes are Damaged.
    static ZipEntryData ReadEntry(std::string_view archive, const std::string& password,
                                  const std::string& entryName,
                                  std::size_t maxBytes = kDefaultMaxEntry);

    static constexpr std::size_t kDefaultMaxEntry = 64u << 20;
};

}  // namespace engine
