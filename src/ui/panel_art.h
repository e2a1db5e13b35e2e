#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/label.h"
#include "ui/shell_scene_data.h"

namespace engine {
class Node;
class RenderBackend;
class Resources;
}  // namespace engine

namespace ui {

// Builds the shell's canvas elements from the interface pictures, so every panel shares
// one look: cream cards on a dimmed screen, glossy buttons with an icon and a caption.
class PanelArt {
  public:
    PanelArt(engine::RenderBackend& renderer, const engine::Resources& resources,
             const ShellSceneData& data);

    // The darker tone of a button, ribbon or badge picture, which rims the white text on
    // it so the text reads at 3:1 or better; a deep brown for any other picture.
    static engine::Color ToneOf(std::string_view picture);
    // A picture resource such as "UI/btn_green"; loaded once and shared.
    std::shared_ptr<engine::Texture> Picture(std::string_view name);
    const ShellSceneData& data() const { return data_; }
    // The width a line of text takes at a font size, in canvas units, measured with
    // the game's font.
    float TextWidth(std::string_view text, float fontSize);
    // Breaks text into lines no wider than `width` at words; "\n" forces a break.
    std::vector<std::string> WrapText(std::string_view text, float fontSize, float width);

    // A full-screen element under the canvas root, hidden until shown.
    engine::Node& FullScreenPanel(engine::Node& canvas, std::string name);
    // A dimmed full-screen layer that keeps taps from what lies behind.
    engine::Node& Dim(engine::Node& parent);
    engine::Node& Picture(engine::Node& parent, std::string name, std::string_view picture,
                          engine::Vec2 position, engine::Vec2 size);
    engine::Node& Text(engine::Node& parent, std::string name, engine::Vec2 position,
                       engine::Vec2 size, std::string text, float fontSize, engine::Color color,
                       engine::TextAlign align = engine::TextAlign::Center);
    // A card with a ribbon title at its top edge; a long title takes a smaller size so it
    // keeps clear of the ribbon's ends.
    engine::Node& Card(engine::Node& parent, std::string name, std::string_view picture,
                       engine::Vec2 size, std::string title, float titleSize = 44);
    // A glossy button with an optional icon left of its caption.
    engine::Node& Button(engine::Node& parent, std::string name, std::string_view picture,
                         engine::Vec2 position, engine::Vec2 size, std::string caption,
                         std::string_view icon = {}, float fontSize = 40);
    // A round button with an icon.
    engine::Node& RoundButton(engine::Node& parent, std::string name, std::string_view picture,
                              std::string_view icon, engine::Vec2 position, float size);

  private:
    engine::RenderBackend& renderer_;
    const engine::Resources& resources_;
    ShellSceneData data_;
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> pictures_;
};

}  // namespace ui
