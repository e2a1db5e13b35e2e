#include "engine/render/text_fitter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_backend.h"

namespace engine {

namespace {

// Enough for every label of a few panels at a few sizes; a panel growing in passes
// through many sizes, so the cache starts over rather than grow without end.
constexpr std::size_t kMaxFitted = 4096;

FittedText Compute(RenderBackend& backend, const std::string& text, float pixelHeight, Vec2 box,
                   bool wrap) {
    const float own = std::round(pixelHeight);
    FittedText result{own, wrap, {}};
    if (box.x <= 0 || own <= 0) return result;
    const float floor = std::max(1.f, std::ceil(own * TextFitter::kFloor));
    const float step = std::max(1.f, std::round(own / 24));
    auto fitted = [&](float size, bool lines) {
        return FittedText{size, lines, {size / own, lines && !wrap, true}};
    };
    const bool oneLine = !wrap && text.find('\n') == std::string::npos;
    if (oneLine) {
        for (float size = own; size >= floor; size -= step)
            if (backend.MeasureText(text, size).x <= box.x) return fitted(size, false);
    }
    // Broken into lines, which must stay within the box's height too.
    for (float size = own; size >= floor; size -= step) {
        const Vec2 m = backend.MeasureText(text, size, box.x);
        if (m.x <= box.x && (m.y <= box.y || box.y <= 0)) {
            FittedText lines = fitted(size, true);
            // A one-line label broken into lines that a single line would have held is not
            // wrapped at all; it only looked that way to the measure.
            lines.fit.wrapped = !wrap && m.y > backend.MeasureText(text, size).y;
            return lines;
        }
    }
    result.pixelHeight = floor;
    result.fit = {floor / own, false, false};
    return result;
}

}  // namespace

const FittedText& TextFitter::Fit(RenderBackend& backend, const std::string& text,
                                  float pixelHeight, Vec2 box, bool wrap) {
    std::string key = text;
    key.push_back('\0');
    key += std::to_string(std::lround(pixelHeight * 4)) + ',' + std::to_string(std::lround(box.x)) +
           ',' + std::to_string(std::lround(box.y)) + (wrap ? "w" : "");
    if (const auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    if (fitted_.size() >= kMaxFitted) fitted_.clear();
    return fitted_.emplace(std::move(key), Compute(backend, text, pixelHeight, box, wrap))
        .first->second;
}

}  // namespace engine
