/*
 * Maps a record name to a path in the data directory and moves its JSON text in and out of a
 * password-protected zip entry. Reading and writing both first try to clear away a directory in
 * the file's place. An unreadable archive is reported as Damaged after an attempt to move it
 * aside, so a caller can save a new one.
 */
#include "storage/record_file.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/files.h"
#include "storage/constant.h"
#include "storage/zip_util.h"

namespace zunder {

std::string RecordFile::PathOf(std::string_view name) {
    return engine::DataDirectory::PathFor(name);
}

bool RecordFile::Exists(std::string_view name) {
    return engine::Files::Exists(PathOf(name));
}

namespace {

// A directory where a record belongs can be neither read nor replaced by a
// save; it is moved aside so the record can be written again.
void MoveDirectoryAside(std::string_view name, const std::string& path) {
    // symlink_status does not follow links, so a link to a directory is left alone. The error_code
    // form makes a missing path a plain false, not an exception.
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec)))
        RecordFile::MoveAside(name, "a directory");
}

}  // namespace

RecordFile::Text RecordFile::ReadText(std::string_view name) {
    const std::string path = PathOf(name);
    MoveDirectoryAside(name, path);
    // Checked after the move, so a directory just moved aside reads as Missing, not Damaged.
    if (!engine::Files::Exists(path)) return {Status::Missing, {}};
    auto entry = ZipUtil::ReadZipEntry(path, Constant::LOCAL_PASSWORD, Constant::DEFAULT_ENTRY);
    if (entry.status != engine::ZipReadStatus::Ok) {
        MoveAside(name, engine::ToString(entry.status));
        return {Status::Damaged, {}};
    }
    // Kept as UTF-8: shipped catalogues may carry non-ASCII titles.
    return {Status::Ok, std::string(entry.bytes.begin(), entry.bytes.end()),
            entry.comment == kMigratedMark};
}

bool RecordFile::WriteText(std::string_view name, std::string_view json) {
    const std::string path = PathOf(name);
    MoveDirectoryAside(name, path);
    return ZipUtil::WriteZipFile(path, Constant::LOCAL_PASSWORD, Constant::DEFAULT_ENTRY, json,
                                 kMigratedMark);
}

// When the move fails only the log tells, and a later read meets the same file again.
void RecordFile::MoveAside(std::string_view name, std::string_view why) {
    const auto aside = engine::Files::MoveAside(PathOf(name));
    engine::Log::Write(std::string(name) + " cannot be read (" + std::string(why) + "); " +
                       (aside
                            ? "moved aside as " + std::filesystem::path(*aside).filename().string()
                            : "it stays where it is"));
}

}  // namespace zunder
