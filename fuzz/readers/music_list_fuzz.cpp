// Arbitrary bytes as the music list the game fetches: what reads gives songs whose ids and
// addresses the chooser can judge (a file for an id, an address it may fetch).

#include <cstdint>

#include "customise/music_item.h"
#include "customise/song_files.h"
#include "fuzz_data_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzzing::DataDirectory();
    engine::Log::Clear();
    const auto list = zunder::MusicItemDataList::Parse(text);
    if (!list) return 0;
    for (const zunder::MusicItem& song : list->dataList) {
        (void)zunder::song_files::SongPath(song.id);
        (void)zunder::song_files::IsDownloaded(song.id);
        (void)zunder::song_files::Fetchable(song.url, false);
        (void)zunder::song_files::ResolveFileUrl(song.url, fuzzing::DataDirectory());
    }
    return 0;
}
