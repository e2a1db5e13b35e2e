// Arbitrary bytes on the read path of every stored record: as a record file's
// archive bytes, as the JSON text inside a record, and as a file in the data
// directory. Besides the sanitizers it checks that whatever reads back writes
// back to the same text.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/zip_archive.h"
#include "storage/background_data_list.h"
#include "storage/constant.h"
#include "storage/game_settings.h"
#include "storage/pack_info.h"
#include "storage/record_file.h"
#include "storage/texture_pack_data_list.h"

namespace {

using namespace zunder;

// Text that does not parse as T is dropped quietly, so only accepted input is judged. The input
// itself is not compared, as its spacing may differ from what Dump writes; the first dump is the
// reference, and parsing it and dumping again has to give the same text.
template <typename T>
void ParseAndRoundTrip(std::string_view text) {
    const auto record = json_record::Parse<T>(text);
    if (!record) return;
    const std::string dumped = json_record::Dump(*record);
    const auto again = json_record::Parse<T>(dumped);
    if (!again || json_record::Dump(*again) != dumped) {
        std::fprintf(stderr, "record does not survive a write and read\n");
        abort();
    }
    // The sort runs on a copy and may only reorder: a changed entry count means it lost or
    // invented an entry.
    if constexpr (std::is_same_v<T, BackgroundDataList>) {
        BackgroundDataList sorted = *record;
        sorted.SortByIdNumber();
        if (sorted.dataList.size() != record->dataList.size()) abort();
    }
}

void ParseEveryRecord(std::string_view text) {
    ParseAndRoundTrip<GameSettings>(text);
    ParseAndRoundTrip<TexturePackDataList>(text);
    ParseAndRoundTrip<BackgroundDataList>(text);
    ParseAndRoundTrip<PackInfo>(text);
}

std::string Text(const engine::ZipEntryData& entry) {
    return std::string(entry.bytes.begin(), entry.bytes.end());
}

// The lambda runs on the first call only, so one temporary directory serves every input of the
// process and later calls just return its path.
const std::string& DataDirectory() {
    static const std::string dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zunder-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern has to be a writable string
        // and holds the real directory name afterwards.
        if (mkdtemp(pattern.data()) == nullptr) abort();
        engine::DataDirectory::SetPath(pattern);
        engine::Log::SetQuiet(true);
        // std::atexit takes a plain function pointer, so the lambda can capture nothing and asks
        // engine::DataDirectory for the path at exit.
        std::atexit([] { std::filesystem::remove_all(engine::DataDirectory::Path()); });
        return pattern;
    }();
    return dir;
}

template <typename T>
void LoadFromFile(std::string_view name, std::string_view bytes) {
    {
        // The inner scope closes the stream, which flushes it, before Load opens the file. Opening
        // for output also truncates, so nothing of the previous input is left behind.
        std::ofstream out(DataDirectory() + "/" + std::string(name), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (const auto record = RecordFile::Load<T>(name))
        ParseAndRoundTrip<T>(json_record::Dump(*record));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string password(Constant::LOCAL_PASSWORD);
    const std::string entryName(Constant::DEFAULT_ENTRY);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Called for its side effects: the data path is set and the log quieted before any of the
    // cases runs.
    DataDirectory();
    engine::Log::Clear();

    // The first byte picks the case and the rest is the payload. A first byte of 5 gives 5 % 3 =
    // 2, the data directory case; an input of one byte runs its case with an empty payload.
    switch (data[0] % 3) {
        case 0: {  // a record file's bytes
            const auto entry = engine::ZipArchive::ReadEntry(bytes, password, entryName);
            if (entry.status == engine::ZipReadStatus::Ok) ParseEveryRecord(Text(entry));
            break;
        }
        case 1: {  // the text inside a record, through the real container
            // Every payload has to pack, an empty one included, so a failed build aborts rather
            // than being skipped.
            const auto archive = engine::ZipArchive::BuildSingleEntry(password, entryName, bytes);
            if (!archive) abort();
            const auto entry = engine::ZipArchive::ReadEntry(*archive, password, entryName);
            if (entry.status != engine::ZipReadStatus::Ok || Text(entry) != bytes) {
                std::fprintf(stderr, "record container does not round-trip\n");
                abort();
            }
            ParseEveryRecord(bytes);
            break;
        }
        case 2:  // a file in the data directory, damaged ones moved aside
            // The same bytes go in under each record's own file name, so one input exercises all
            // three loaders.
            LoadFromFile<GameSettings>(Constant::SETTINGS_FILE, bytes);
            LoadFromFile<TexturePackDataList>(TexturePackDataList::FILE_NAME, bytes);
            LoadFromFile<BackgroundDataList>(BackgroundDataList::FILE_NAME, bytes);
            break;
    }
    return 0;
}
