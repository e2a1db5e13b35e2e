#include "customise/music_item.h"

#include "storage/json_record_mapping.h"

namespace zunder {

ZUNDER_JSON_RECORD_READ(MusicItem, id, title, subTitle, url)
ZUNDER_JSON_RECORD_READ(MusicItemDataList, dataList)

// One wrong value spoils the whole list.
std::optional<MusicItemDataList> MusicItemDataList::Parse(std::string_view text) {
    return json_record::ReadText<MusicItemDataList>(text, json_record::Mode::Strict);
}

}  // namespace zunder
