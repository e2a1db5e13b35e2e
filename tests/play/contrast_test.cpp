/*
 * Measures how well text and the keyboard's focus frame stand out on drawn panels by comparing
 * pairs of pictures of the same scene. One pair differs in whether the labels are transparent, the
 * other in whether a button has the focus, and the changed pixels show what belongs to the thing
 * measured. Check takes the focus frame first, because that needs a picture with no button
 * focused, and then the labels. Both paths turn pixels into luminances, reduce them to typical
 * tones and compare them as contrast ratios. Colours and focus live in the shared scene, so each
 * step changes what the next one draws.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "board/random_source.h"
#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/app/frame_loop.h"
#include "engine/core/log.h"
#include "engine/input/input_router.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/resources/asset_directory.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/temp_directory.h"
#include "engine/system/headless_device.h"
#include "engine/ui/canvas.h"
#include "play/game_scene.h"
#include "play/level_controller.h"
#include "rendered_game_scene.h"
#include "rewards/calendar.h"
#include "storage/game_settings.h"
#include "storage/stored_keys.h"
#include "ui/shell_panels.h"

namespace {

// WCAG 2 relative luminance of an sRGB colour.
double Luminance(const std::uint8_t* rgb) {
    double l = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        const double v = rgb[c] / 255.0;
        // Undoes the sRGB curve, which is a straight line near black: a channel of 10 gives 0.039
        // and is divided by 12.92, while 11 gives 0.043 and takes the power. The weights sum to 1,
        // so white comes out as 1.
        l += weights[c] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return l;
}

// The order of the arguments does not matter. Equal tones give 1, and white against black gives
// 1.05 / 0.05 = 21, the largest possible result.
double Ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Takes a copy because nth_element reorders it. The vector must not be empty; with an even count
// the upper middle value is returned, so {1, 2, 3, 4} gives 3.
double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The game scene drawn by SDL's software renderer into memory, as the headless game
// draws it, so the pixels of every panel can be measured.
class ContrastTest : public RenderedGameScene<::testing::Test> {
  protected:
    std::vector<std::uint8_t> Draw() {
        loop_.ForceRedraw();
        loop_.RunFrame(0);
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kW) * kH * 3);
        for (int y = 0; y < kH; ++y) {
            // Rows are stepped by pitch, in bytes, since SDL may pad a row beyond its pixels. The
            // copy is packed without padding, three bytes a pixel, and later drawing does not
            // alter it.
            const auto* row = static_cast<const std::uint8_t*>(backend_.surface->pixels) +
                              y * backend_.surface->pitch;
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(static_cast<std::size_t>(y) * kW + x) * 3 + c] = row[x * 4 + c];
        }
        return rgb;
    }

    struct Measured {
        std::string label;
        double contrast;
        double needed;
    };

    // Every label of the front panel (the whole canvas when none is in front): the
    // luminance of its letters' pixels against what surrounds them two and three pixels
    // out, whatever that is (the face of the button, or an outline of the label's own).
    std::vector<Measured> MeasureLabels() {
        engine::Node* scope = context_.input().inputScope();
        engine::Node& root = scope ? *scope : context_.tree().canvas();
        std::vector<engine::Node*> labels;
        Collect(root, labels);
        std::vector<engine::Color> colours;
        const auto with = Draw();
        for (engine::Node* l : labels) {
            colours.push_back(l->label()->color());
            engine::Color hidden = l->label()->color();
            // Only the alpha changes, and for all labels at once, so two pictures serve every
            // label.
            hidden.a = 0;
            l->label()->SetColor(hidden);
        }
        const auto without = Draw();
        // The colours go back before anything else is drawn; a label left at alpha 0 would be
        // passed over by the next Collect.
        for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->label()->SetColor(colours[i]);
        std::vector<Measured> out;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto m = Measure(*labels[i], colours[i], with, without);
            if (m) out.push_back(*m);
        }
        return out;
    }

    // An inactive or faded node drops its whole subtree. Labels that are themselves translucent
    // are left out too, as their pixels would blend with the background and miss the colour
    // Measure looks for.
    void Collect(engine::Node& node, std::vector<engine::Node*>& out) {
        if (!node.activeSelf()) return;
        if (engine::Canvas::GroupAlpha(node) < 0.99f) return;
        if (const engine::Label* l = node.label(); l && !l->text().empty() && l->color().a > 0.99f)
            out.push_back(&node);
        for (const auto& child : node.children()) Collect(*child, out);
    }

    std::optional<Measured> Measure(engine::Node& node, engine::Color colour,
                                    const std::vector<std::uint8_t>& with,
                                    const std::vector<std::uint8_t>& without) {
        const engine::Screen& screen = context_.screen();
        const engine::Rect r = engine::Canvas::BoundsInCanvas(node);
        // The top edge is y + h in the canvas but the smallest y in the window, so this corner
        // starts the pixel box. The six pixels added on each side below leave room for the ring
        // around the outermost letters.
        const engine::Vec2 tl = screen.CanvasToWindow({r.x, r.y + r.h});
        const int x0 = std::max(0, static_cast<int>(tl.x) - 6);
        const int y0 = std::max(0, static_cast<int>(tl.y) - 6);
        const int x1 = std::min(kW, static_cast<int>(tl.x + r.w * screen.scale()) + 6);
        const int y1 = std::min(kH, static_cast<int>(tl.y + r.h * screen.scale()) + 6);
        if (x1 <= x0 || y1 <= y0) return std::nullopt;
        const int w = x1 - x0, h = y1 - y0;
        const std::uint8_t target[3] = {static_cast<std::uint8_t>(colour.r * 255 + 0.5f),
                                        static_cast<std::uint8_t>(colour.g * 255 + 0.5f),
                                        static_cast<std::uint8_t>(colour.b * 255 + 0.5f)};
        std::vector<char> ink(static_cast<std::size_t>(w) * h, 0);
        int inked = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * kW + x) * 3;
                int near = 0, changed = 0;
                for (int c = 0; c < 3; ++c) {
                    near = std::max(near, std::abs(with[at + c] - target[c]));
                    changed = std::max(changed, std::abs(with[at + c] - without[at + c]));
                }
                // Both conditions are needed: a background of the label's own colour does not
                // change, and blended edges or an outline change but are too far from the colour.
                // For a white label, 240 is near enough (15 away) and 200 is not (55 away).
                if (near <= 24 && changed > 0) {
                    ink[static_cast<std::size_t>(y - y0) * w + (x - x0)] = 1;
                    ++inked;
                }
            }
        }
        if (inked < 12) return std::nullopt;  // not on screen, or behind something
        std::vector<double> letters, around;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y + y0) * kW + x + x0) * 3;
                if (ink[static_cast<std::size_t>(y) * w + x]) {
                    letters.push_back(Luminance(&with[at]));
                    continue;
                }
                // Distance is the larger of the two offsets, so an ink pixel 3 across and 1 down
                // counts as 3; 99 means none within reach. Pixels at distance 1 are left out
                // because the letters' smoothed edges fall there.
                int nearest = 99;
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) {
                        const int yy = y + dy, xx = x + dx;
                        if (yy < 0 || xx < 0 || yy >= h || xx >= w) continue;
                        if (ink[static_cast<std::size_t>(yy) * w + xx])
                            nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
                    }
                if (nearest >= 2 && nearest <= 3) around.push_back(Luminance(&with[at]));
            }
        }
        if (around.empty()) return std::nullopt;
        const engine::Label& label = *node.label();
        // On a button 3:1; elsewhere 4.5:1, or 3:1 for large text (the font is bold).
        const bool onButton = engine::Canvas::ButtonFor(&node) != nullptr;
        // Away from buttons, size 36 needs 4.5 and size 37 needs 3.
        const double needed = onButton || label.fontSize() >= 37 ? 3.0 : 4.5;
        return Measured{PathOf(node) + " \"" + label.text() + "\"",
                        Ratio(Median(letters), Median(around)), needed};
    }

    static std::string PathOf(const engine::Node& node) {
        std::string path = node.name();
        // Stops before the topmost node, so a Title in a Panel under the root reads "Panel/Title".
        for (const engine::Node* p = node.parent(); p && p->parent(); p = p->parent())
            path = p->name() + "/" + path;
        return path;
    }

    // The keyboard's frame round each button of the front panel in turn: the better of
    // its two tones against what lies just outside it. The lowest over the buttons.
    double FocusFrameContrast() {
        if (context_.input().focusedButton()) return 100;  // no picture without a frame
        const auto plain = Draw();
        const std::size_t buttons = context_.input().ScopedButtons(context_.tree().canvas()).size();
        // Above the largest possible ratio of 21, so a panel with no buttons, or none whose frame
        // was measured, returns 100 and passes.
        double lowest = 100;
        for (std::size_t i = 0; i < buttons; ++i) {
            context_.input().KeyDown(engine::Key::Next);
            const auto framed = Draw();
            std::vector<char> frame(static_cast<std::size_t>(kW) * kH, 0);
            std::vector<double> tones;
            // Every pixel that differs from the unfocused picture counts as frame, so nothing else
            // may change between the two.
            for (std::size_t p = 0; p < frame.size(); ++p) {
                if (plain[p * 3] == framed[p * 3] && plain[p * 3 + 1] == framed[p * 3 + 1] &&
                    plain[p * 3 + 2] == framed[p * 3 + 2])
                    continue;
                frame[p] = 1;
                tones.push_back(Luminance(&framed[p * 3]));
            }
            if (tones.size() < 20) continue;
            std::vector<double> outside;
            // The margin of two keeps the lookups below, up to two pixels along the row and
            // column, inside the picture.
            for (int y = 2; y < kH - 2; ++y)
                for (int x = 2; x < kW - 2; ++x) {
                    const std::size_t p = static_cast<std::size_t>(y) * kW + x;
                    if (frame[p]) continue;
                    bool next = false;
                    for (int d = -2; d <= 2 && !next; ++d)
                        next = frame[p + d] || frame[p + static_cast<std::ptrdiff_t>(d) * kW];
                    if (next) outside.push_back(Luminance(&framed[p * 3]));
                }
            std::sort(tones.begin(), tones.end());
            // Takes the tones an eighth in from each end, so a few stray pixels do not decide: of
            // 20 tones, those at index 2 and 17.
            const double dark = tones[tones.size() / 8], bright = tones[tones.size() * 7 / 8];
            const double around = Median(outside);
            // One tone that stands out is enough. Around a luminance of 0.5, a black tone gives 11
            // and a white one 1.9, so the button scores 11.
            lowest = std::min(lowest, std::max(Ratio(dark, around), Ratio(bright, around)));
        }
        return lowest;
    }

    // Checks every label of the panel in front and the keyboard's frame on its buttons, and
    // notes the lowest contrasts.
    void Check(const std::string& panel) {
        SCOPED_TRACE(panel);
        const double frame = FocusFrameContrast();
        EXPECT_GE(frame, 3.0) << "focus frame";
        const auto measured = MeasureLabels();
        // A panel where no label could be measured fails here instead of passing unchecked; the
        // assertion leaves only this call of Check.
        ASSERT_FALSE(measured.empty());
        double lowest = 100;
        std::string which;
        for (const Measured& m : measured) {
            EXPECT_GE(m.contrast, m.needed) << m.label;
            // The lowest is by ratio alone, whatever each label needs, and serves only the printed
            // line.
            if (m.contrast < lowest) {
                lowest = m.contrast;
                which = m.label;
            }
        }
        std::cout << "[ contrast ] " << panel << ": lowest label " << lowest << " (" << which
                  << "), focus frame " << frame << "\n";
    }
};

TEST_F(ContrastTest, EveryLabelOfEveryPanelStandsOutFromWhatIsBehindIt) {
    // Check draws the live scene, so the callback has to run while the named panel is in front.
    VisitEveryPanel([this](const std::string& panel) { Check(panel); });
}

}  // namespace
