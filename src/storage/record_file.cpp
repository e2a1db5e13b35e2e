/*
 * Reads and writes records as text, each the single entry of a password-protected archive in the
 * data directory. A read tries the record first; if that fails, the record is moved aside and the
 * copy kept by an earlier save is renamed into its place. A write keeps the current record as that
 * copy, provided it still reads, and then replaces it. Results come back as a status or a bool,
 * and the reasons go to the log.
 */
#include "storage/record_file.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/files.h"
#include "engine/storage/save_failures.h"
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

std::string PreviousOf(std::string_view name) {
    return RecordFile::PathOf(std::string(name) + std::string(RecordFile::kPreviousSuffix));
}

// A directory where a record belongs can be neither read nor replaced by a
// save, and a link would read or keep whatever file it names: either is moved
// aside so the record can be written again.
void MoveNonFileAside(std::string_view name, const std::string& path) {
    if (engine::Files::IsFileOrAbsent(path)) return;
    // The error code keeps the query from throwing. If it fails, the answer is false and only the
    // wording of the log line changes.
    std::error_code ec;
    RecordFile::MoveAside(name, std::filesystem::is_symlink(path, ec) ? "a link" : "a directory");
}

engine::ZipEntryData ReadContainer(const std::string& path) {
    return ZipUtil::ReadZipEntry(path, Constant::LOCAL_PASSWORD, Constant::DEFAULT_ENTRY);
}

// Sets Ok without looking at entry.status, so callers must have checked it first.
RecordFile::Text TextOf(const engine::ZipEntryData& entry) {
    // Kept as UTF-8: shipped catalogues may carry non-ASCII titles.
    return {RecordFile::Status::Ok, std::string(entry.bytes.begin(), entry.bytes.end()),
            entry.comment == RecordFile::kMigratedMark};
}

}  // namespace

RecordFile::Text RecordFile::ReadText(std::string_view name) {
    const std::string path = PathOf(name);
    if (!engine::Files::IsFileOrAbsent(path)) {
        MoveNonFileAside(name, path);
        // With no usable copy this gives Missing, not Damaged, unlike an archive that fails to
        // read below.
        return UsePrevious(name);
    }
    // An absent record is Missing even when a previous copy lies beside it; the copy is tried only
    // after something was found and failed.
    if (!engine::Files::Exists(path)) return {Status::Missing, {}};
    auto entry = ReadContainer(path);
    if (entry.status != engine::ZipReadStatus::Ok) {
        MoveAside(name, engine::ToString(entry.status));
        Text previous = UsePrevious(name);
        // Damaged lets the caller tell a lost record from one that was never written.
        if (previous.status == Status::Missing) previous.status = Status::Damaged;
        return previous;
    }
    return TextOf(entry);
}

RecordFile::Text RecordFile::UsePrevious(std::string_view name) {
    const std::string previous = PreviousOf(name);
    if (!engine::Files::IsFileOrAbsent(previous) || !engine::Files::Exists(previous))
        return {Status::Missing, {}};
    // Read before the rename, so a copy that does not read leaves both paths as they were.
    const auto entry = ReadContainer(previous);
    const std::string path = PathOf(name);
    // The path is checked again because MoveAside may have failed and left a directory or link
    // there.
    if (entry.status != engine::ZipReadStatus::Ok || !engine::Files::IsFileOrAbsent(path) ||
        !engine::Files::Rename(previous, path)) {
        engine::Log::Write(std::string(name) + ": its previous copy cannot be used either");
        return {Status::Missing, {}};
    }
    engine::Log::Write(std::string(name) + ": the previous copy is used");
    return TextOf(entry);
}

bool RecordFile::WriteText(std::string_view name, std::string_view json) {
    const std::string path = PathOf(name);
    MoveNonFileAside(name, path);
    // Only a generation that still reads is worth keeping over the one kept before it.
    if (engine::Files::Exists(path) && ReadContainer(path).status == engine::ZipReadStatus::Ok)
        engine::Files::KeepCopy(path, PreviousOf(name));
    if (ZipUtil::WriteZipFile(path, Constant::LOCAL_PASSWORD, Constant::DEFAULT_ENTRY, json,
                              kMigratedMark))
        return true;
    engine::SaveFailures::Report(name);
    return false;
}

void RecordFile::MoveAside(std::string_view name, std::string_view why) {
    // Callers are not told whether the move worked; only the log line says so.
    const auto aside = engine::Files::MoveAside(PathOf(name));
    engine::Log::Write(std::string(name) + " cannot be read (" + std::string(why) + "); " +
                       (aside
                            ? "moved aside as " + std::filesystem::path(*aside).filename().string()
                            : "it stays where it is"));
}

}  // namespace zunder
