#include "storage/record_file.h"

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

RecordFile::Text RecordFile::ReadText(std::string_view name) {
    const std::string path = PathOf(name);
    if (!engine::Files::Exists(path)) return {Status::Missing, {}};
    auto entry = ZipUtil::ReadZipEntry(path, Constant::LOCAL_PASSWORD, Constant::DEFAULT_ENTRY);
    if (entry.status != engine::ZipReadStatus::Ok) {
        MoveAside(name, engine::ToString(entry.status));
        return {Status::Damaged, {}};
    }
    // Kept as UTF-8: shipped catalogues may carry non-ASCII titles.
    return {Status::Ok, std::string(entry.bytes.begin(), entry.bytes.end())};
}

bool RecordFile::WriteText(std::string_view name, std::string_view json) {
    return ZipUtil::WriteZipFile(PathOf(name), Constant::LOCAL_PASSWORD, Constant::DEFAULT_ENTRY,
                                 json);
}

void RecordFile::MoveAside(std::string_view name, std::string_view why) {
    const std::string path = PathOf(name);
    const std::string aside = path + ".damaged";
    engine::Log::Write(std::string(name) + " cannot be read (" + std::string(why) +
                       "); moved aside as " + std::string(name) + ".damaged");
    engine::Files::Rename(path, aside);
}

}  // namespace zunder
