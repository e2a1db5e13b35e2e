#pragma once

#include <string>
#include <string_view>

#include "engine/storage/zip_archive.h"

namespace zunder {

// The container of every record file: a ZIP archive with one deflated entry
// under the traditional PKWARE password encryption.
class ZipUtil {
  public:
    // Replaces the file at zipPath by a new archive holding content as its only
    // entry. The old file stays whole until the new one is complete on disk, so
    // a crash in between leaves one or the other. False when nothing was written.
    // A non-empty archiveComment is kept as the archive's comment.
    static bool WriteZipFile(const std::string& zipPath, std::string_view passWord,
                             std::string_view entryName, std::string_view content,
                             std::string_view archiveComment = {});
    // The bytes of the first file entry named exactly entryName. On any status
    // other than Ok the bytes are empty (NoEntry: a sound archive without it).
    static engine::ZipEntryData ReadZipEntry(const std::string& zipPath, std::string_view passWord,
                                             std::string_view entryName);
};

}  // namespace zunder
