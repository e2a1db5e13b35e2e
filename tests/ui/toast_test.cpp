/*
 * Checks toasts from the outside: the tests raise them with ShowToast, let time pass with Frame or
 * Frames, and then look at the nodes under toastParent. They cover the fitting to the text,
 * separate lifetimes, the places toasts take and how they treat taps. Nodes that may go while time
 * passes are held as NodeRef, which tests false once its node is gone.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "shell_fixture.h"

namespace {

// Looks at direct children only and keeps their order. The raw pointers last no longer than the
// nodes, so wrap them in a NodeRef before letting time pass.
std::vector<engine::Node*> Toasts(engine::Node& parent) {
    std::vector<engine::Node*> toasts;
    for (const auto& child : parent.children())
        if (child->name() == "panelToast") toasts.push_back(child.get());
    return toasts;
}

TEST_F(ShellTest, ToastFitsItsTextAfterAFrameAndLeavesAfterItsTime) {
    Build();
    shell->ShowToast("AD NOT AVAILABLE!!!", 1.0);
    auto toasts = Toasts(shell->toastParent());
    ASSERT_EQ(toasts.size(), 1u);
    engine::NodeRef toast(toasts[0]);
    EXPECT_EQ(toast->Find("lbToast")->label()->text(), "AD NOT AVAILABLE!!!");
    EXPECT_EQ(toast->image()->color().a, 0) << "not shown before it is fitted";

    Frame();
    EXPECT_FLOAT_EQ(toast->image()->color().a, 0.8f);
    const float width = toast->rect()->sizeDelta().x;
    EXPECT_GT(width, renderer.MeasureText("AD NOT AVAILABLE!!!", data.toastFontSize).x);
    EXPECT_LT(width, 680);

    // With the frame above, 0.95 still falls short of the toast's 1.0; the next 0.1 goes past it.
    Frames(0.95);
    EXPECT_TRUE(toast);
    Frames(0.1);
    EXPECT_FALSE(toast);
}

TEST_F(ShellTest, SeveralToastsLiveTheirOwnTimes) {
    Build();
    shell->ShowToast("first", 2.0);
    shell->ShowToast("second", 1.0);
    auto toasts = Toasts(shell->toastParent());
    ASSERT_EQ(toasts.size(), 2u);
    engine::NodeRef first(toasts[0]), second(toasts[1]);
    EXPECT_LT(first->rect()->anchoredPosition().y, second->rect()->anchoredPosition().y)
        << "the second stands over the first";
    Frames(1.2);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    Frames(1.0);
    EXPECT_FALSE(first);
}

// A toast that outlives the one below it keeps its place; the next one takes the free
// place rather than covering it.
TEST_F(ShellTest, ANewToastTakesAFreePlaceAndCoversNoLiveOne) {
    Build();
    shell->ShowToast("short", 1.0);
    shell->ShowToast("long", 2.0);
    engine::NodeRef lower(Toasts(shell->toastParent())[0]);
    engine::NodeRef upper(Toasts(shell->toastParent())[1]);
    const float lowerY = lower->rect()->anchoredPosition().y;
    const float upperY = upper->rect()->anchoredPosition().y;
    Frames(1.2);
    ASSERT_FALSE(lower);
    ASSERT_TRUE(upper);

    shell->ShowToast("next", 1.0);
    shell->ShowToast("after", 1.0);
    std::vector<float> ys;
    for (engine::Node* toast : Toasts(shell->toastParent()))
        ys.push_back(toast->rect()->anchoredPosition().y);
    // In child order: the survivor, "next" in the freed place, "after" one step above the
    // survivor. With places at 100 and 180 this gives 180, 100, 260.
    EXPECT_EQ(ys, (std::vector<float>{upperY, lowerY, upperY + (upperY - lowerY)}));
}

TEST_F(ShellTest, ToastsDoNotCatchTaps) {
    Build();
    shell->home().Hide();
    shell->ShowToast("hello", 1.0);
    Frame();
    EXPECT_EQ(engine::Canvas::HitTest(tree.canvas(), {360, data.toastY}), nullptr);
}

}  // namespace
