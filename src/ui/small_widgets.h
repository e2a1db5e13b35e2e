#pragma once

#include <memory>

#include "engine/render/texture.h"
#include "engine/scene/node_ref.h"

namespace ui {

// A picture button whose picture can be swapped.
class ImgButton {
  public:
    void ChangeSprite(std::shared_ptr<engine::Texture> sprite);
    // The same from a texture; a missing texture leaves the picture as it is.
    void ChangeTexture(std::shared_ptr<engine::Texture> texture);

    engine::NodeRef image;
};

// Plays the press animation of its own element when its button goes down.
class NormalButtonController {
  public:
    static constexpr const char* BUTTON_ANIMATION = "ButtonAnimation";

    // Binds OnTouchDown to the press of the element's button.
    explicit NormalButtonController(engine::Node& element);
    void OnTouchDown();

  private:
    engine::NodeRef element_;
};

// A loading indicator; the scene calls the hooks when it shows and hides the dialog.
class ProgressDialog {
  public:
    static constexpr const char* IS_LOADING = "IsLoading";

    void OnBeginDisplay();
    void OnEndClose();

    engine::NodeRef imgProgress;
};

}  // namespace ui
