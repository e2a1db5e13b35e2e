#include <SDL.h>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/shell/state_dump.h"
#include "board/random_source.h"
#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/app/frame_loop.h"
#include "engine/core/log.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/resources/asset_directory.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/temp_directory.h"
#include "engine/system/headless_device.h"
#include "engine/text/translation.h"
#include "engine/ui/canvas.h"
#include "play/game_scene.h"
#include "play/level_controller.h"
#include "rendered_game_scene.h"
#include "rewards/calendar.h"
#include "storage/game_settings.h"
#include "storage/stored_keys.h"
#include "ui/shell_panels.h"

namespace {

// Every panel drawn in one language, as the contrast test visits them: no label may
// overflow its box, whatever size or wrapping it needed to fit.
class LabelFitTest : public RenderedGameScene<::testing::TestWithParam<std::string>> {
  protected:
    // Every label of the front panel as drawn now: none may be squeezed; those that
    // needed a smaller size or a break are noted for the record.
    void Check(const std::string& panel) {
        loop_.ForceRedraw();
        loop_.RunFrame(0);
        engine::Node* scope = context_.input().inputScope();
        Visit(scope ? *scope : context_.tree().canvas(), panel);
    }
    void Visit(const engine::Node& node, const std::string& panel) {
        if (!node.activeSelf() || engine::Canvas::GroupAlpha(node) <= 0) return;
        if (const engine::Label* l = node.label(); l && !l->text().empty() && l->color().a > 0) {
            const engine::LabelFit& fit = l->fit();
            EXPECT_TRUE(fit.fits) << GetParam() << ", " << panel << ": " << node.name() << " \""
                                  << l->text() << "\" overflows its box";
            if (fit.scale < 1 || fit.wrapped) {
                const std::string note = node.name() + " \"" + l->text() + "\"" +
                                         (fit.scale < 1 ? " smaller" : "") +
                                         (fit.wrapped ? " wrapped" : "");
                if (seen_.insert(note).second)
                    std::cout << "[" << GetParam() << "] " << panel << ": " << note << '\n';
            }
        }
        for (const auto& child : node.children()) Visit(*child, panel);
    }

    std::set<std::string> seen_;
};

TEST_P(LabelFitTest, EveryPanelsLabelsFitTheirBoxes) {
    VisitEveryPanel([this](const std::string& panel) { Check(panel); });
}

// The dump lists every label seen with its text as shown, its box and how it fitted; a
// text no size down to the floor can hold is said not to fit (the backend squeezes it in).
class LabelDumpTest : public LabelFitTest {};

TEST_P(LabelDumpTest, TheDumpNamesTheLanguageAndEveryLabelWithItsFit) {
    loop_.ForceRedraw();
    loop_.RunFrame(0);
    auto state = zunder::StateDump::Snapshot(context_);
    EXPECT_EQ(state["language"], "de");
    const auto find = [](const nlohmann::ordered_json& labels, const std::string& text) {
        for (const auto& l : labels)
            if (l["text"] == text) return l;
        return nlohmann::ordered_json();
    };
    const auto play = find(state["labels"], "SPIELEN");
    ASSERT_FALSE(play.is_null()) << state["labels"].dump();
    EXPECT_EQ(play["name"], "Text");
    EXPECT_TRUE(play["fits"]);
    EXPECT_GT(play["w"].get<int>(), 0);
    EXPECT_GT(play["h"].get<int>(), 0);

    engine::Node* tagline = context_.tree().canvas().Find("panelHome/Tagline");
    ASSERT_NE(tagline, nullptr);
    const std::string endless(400, 'W');
    tagline->label()->SetText(endless);
    loop_.ForceRedraw();
    loop_.RunFrame(0);
    const auto squeezed = find(zunder::StateDump::Snapshot(context_)["labels"], endless);
    ASSERT_FALSE(squeezed.is_null());
    EXPECT_FALSE(squeezed["fits"]);
    EXPECT_NEAR(squeezed["scale"].get<double>(), 0.7, 0.04);
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFitTest,
                         ::testing::Values("en", "de", "fr", "es", "pt_BR", "pseudo"),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(German, LabelDumpTest, ::testing::Values("de"),
                         [](const auto& info) { return info.param; });

}  // namespace
