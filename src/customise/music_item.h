#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zunder {

// One downloadable song of the music list.
struct MusicItem {
    std::string id;  // identity of the song and base name of its file
    std::string title;
    std::string subTitle;
    std::string url;  // where the song's audio data is fetched from
};

// The music list as the server sends it: {"dataList": [...]}.
struct MusicItemDataList {
    std::vector<MusicItem> dataList;

    // The list in text, or nothing when the text is not such a list.
    static std::optional<MusicItemDataList> Parse(std::string_view text);
};

}  // namespace zunder
