/*
 * Tests the button and the small widgets on elements built by hand in a bare scene tree, with no
 * shell around them. Animations of the button move only when a test calls tweens.Step, so each
 * check sees a known amount of time. The widgets are given their nodes by assigning public fields
 * or through a constructor, and the checks read the effect back from those nodes.
 */
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/time/tweens.h"
#include "engine/ui/elements.h"
#include "ui/small_widgets.h"
#include "ui/ui_button.h"

namespace {

// Zero and negative stock share the plus sign; the number itself appears from 1 upwards.
TEST(UIButton, TheBadgeShowsTheStockOrPlusForNone) {
    struct Case {
        int stock;
        const char* title;
    };
    for (const Case c : {Case{-1, "+"}, Case{0, "+"}, Case{1, "1"}, Case{12, "12"}})
        EXPECT_EQ(ui::UIButton::StockTitle(c.stock), c.title) << c.stock;
}

// The button keeps to the tweens it is constructed with, so tweens is declared before it: members
// are built in that order and destroyed in reverse.
class UIButtonTest : public ::testing::Test {
  protected:
    UIButtonTest() : button(tweens) {
        engine::Node& slot = engine::AddElement(tree.canvas(), "slot", {}, {160, 160});
        engine::Node& glow = engine::AddImageElement(slot, "Glow", {}, {190, 190}, {});
        glow.SetActive(false);
        engine::Node& face = engine::AddImageElement(slot, "btnHint", {}, {120, 120}, {});
        face.AddButton();
        button.root = slot;
        button.glowImage = glow;
        button.image = face;
        button.icon = engine::AddImageElement(face, "Icon", {}, {70, 70}, {});
        // The title is not white, so that a test can tell dimming the colour from replacing it.
        button.title =
            engine::AddLabelElement(face, "Title", {}, {50, 50}, "3", 30, {1, 0.8f, 0.6f, 1});
    }
    float GlowScale() { return button.glowImage->localScale().x; }

    engine::SceneTree tree;
    engine::Tweens tweens;
    ui::UIButton button;
};

// A second call during a running pulse must not add a second tween, because one stop would then
// leave the other changing the scale.
TEST_F(UIButtonTest, AHighlightCalledTwiceOrAfterAStopPulsesOnce) {
    button.HighlightAnimation();
    tweens.Step(0.3);
    button.HighlightAnimation();
    tweens.Step(0.3);
    EXPECT_TRUE(button.glowImage->activeSelf());
    EXPECT_GT(GlowScale(), 1.0f);
    EXPECT_LE(GlowScale(), 1.05f);
    button.StopHighlightAnimation();
    const float stopped = GlowScale();
    tweens.Step(0.4);
    EXPECT_FLOAT_EQ(GlowScale(), stopped) << "a pulse left running from the first call";
    EXPECT_FALSE(button.glowImage->activeSelf());
    EXPECT_FALSE(button.Highlighted());

    button.HighlightAnimation();
    EXPECT_FLOAT_EQ(button.tweenScale, 1.0f) << "a fresh pulse starts from the button's scale";
    tweens.Step(2.5);
    EXPECT_TRUE(button.Highlighted()) << "the pulse repeats without end";
    button.StopHighlightAnimation();
    const float again = GlowScale();
    tweens.Step(0.5);
    EXPECT_FLOAT_EQ(GlowScale(), again);
}

TEST_F(UIButtonTest, ADisabledButtonIsGreyAndTakesNoTapsUntilEnabled) {
    button.DisableUIButton();
    EXPECT_FALSE(button.Enabled());
    EXPECT_FALSE(button.image->button()->interactable());
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(button.image->image()->color(), grey);
    EXPECT_EQ(button.icon->image()->color(), grey);
    // Disabling halves the title's own colour and leaves alpha alone: 1, 0.8, 0.6 becomes 0.5,
    // 0.4, 0.3. The white face and icon come out as plain 0.5 grey by the same rule.
    EXPECT_EQ(button.title->label()->color(), (engine::Color{0.5f, 0.4f, 0.3f, 1}));
    button.EnableUIButton();
    EXPECT_TRUE(button.Enabled());
    EXPECT_EQ(button.image->image()->color(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(button.title->label()->color(), (engine::Color{1, 0.8f, 0.6f, 1}));
}

TEST(SmallWidgets, PictureSwapPressAnimationAndLoadingFlag) {
    engine::SceneTree tree;
    engine::Node& element = engine::AddImageElement(tree.canvas(), "button", {}, {100, 100}, {});
    element.AddButton();

    ui::ImgButton picture;
    picture.image = element;
    auto texture = std::make_shared<engine::Texture>(4, 4, "picture");
    picture.ChangeTexture(texture);
    EXPECT_EQ(element.image()->texture(), texture);
    picture.ChangeTexture(nullptr);
    EXPECT_EQ(element.image()->texture(), texture) << "no texture leaves the picture";

    // The controller works through the button already on the element, so AddButton has to come
    // first; a press then leaves the animation pending on the animator.
    ui::NormalButtonController press(element);
    element.button()->Press();
    EXPECT_TRUE(element.animator()->IsPending(ui::NormalButtonController::BUTTON_ANIMATION));

    ui::ProgressDialog progress;
    progress.imgProgress = element;
    progress.OnBeginDisplay();
    EXPECT_TRUE(element.animator()->GetBool(ui::ProgressDialog::IS_LOADING));
    progress.OnEndClose();
    EXPECT_FALSE(element.animator()->GetBool(ui::ProgressDialog::IS_LOADING));
}

}  // namespace
