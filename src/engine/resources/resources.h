#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's shipped files, addressed by their path below the resource folder
// without extension: the picture "UI/ic_timer" is UI/ic_timer.png (or .jpg), the text
// "game_levels" is game_levels.json (or .txt). A missing resource writes one
// line to the debug log and yields nothing. Names that are absolute or climb
// out of the folder are refused, so no name reaches a file outside it.
class Resources {
  public:
    Resources();  // the game's own resource folder
    explicit Resources(std::filesystem::path root);

    std::optional<std::filesystem::path> PicturePath(std::string_view name) const;
    std::optional<std::string> Text(std::string_view name) const;

    const std::filesystem::path& Root() const { return root_; }

  private:
    std::optional<std::filesystem::path> Find(std::string_view name,
                                              std::initializer_list<std::string_view> extensions,
                                              std::string_view kind) const;

    std::filesystem::path root_;
};

}  // namespace engine
