/*
 * Turns a font file and a pixel height into open SDL_ttf fonts, and text into the box it fills.
 * Measure rounds the height, gets the font from Font, splits the text at newlines and breaks each
 * piece greedily with LineWidth. Fonts stay open in a map keyed by height until the destructor
 * closes them, so callers borrow the pointers.
 */
#include "engine/render/text_metrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {

TextMetrics::TextMetrics(std::string fontPath) : fontPath_(std::move(fontPath)) {}

TextMetrics::~TextMetrics() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextMetrics::Font(int pixelHeight) {
    // One failed open sets failed_, which turns off every height for good and keeps the log to one
    // notice. A height of 0 or less gives null without setting it.
    if (failed_ || pixelHeight <= 0) return nullptr;
    if (auto it = fonts_.find(pixelHeight); it != fonts_.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Notice(std::string("text disabled: ") + TTF_GetError());
        failed_ = true;
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelHeight);
    if (!font) {
        Log::Notice("text disabled, cannot open font " + fontPath_ + ": " + TTF_GetError());
        failed_ = true;
        return nullptr;
    }
    fonts_[pixelHeight] = font;
    return font;
}

int TextMetrics::LineWidth(TTF_Font* font, std::string_view line) {
    if (line.empty()) return 0;
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a view into the middle of a text is not, hence the
    // copy.
    return TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h) == 0 ? w : 0;
}

Vec2 TextMetrics::Measure(std::string_view text, float pixelHeight, float wrapWidth) {
    TTF_Font* font = Font(static_cast<int>(std::lround(pixelHeight)));
    if (!font || text.empty()) return {};
    const int limit = static_cast<int>(wrapWidth);
    int widest = 0, lines = 0;
    std::size_t start = 0;
    // The <= lets a trailing newline count as a line: "a\n" measures two lines high.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        // Greedy breaking at spaces, a word longer than the line on its own.
        while (true) {
            ++lines;
            const int whole = LineWidth(font, paragraph);
            if (limit <= 0 || whole <= limit) {
                widest = std::max(widest, whole);
                break;
            }
            std::size_t cut = std::string_view::npos;
            for (std::size_t space = paragraph.find(' '); space != std::string_view::npos;
                 space = paragraph.find(' ', space + 1)) {
                if (LineWidth(font, paragraph.substr(0, space)) > limit) break;
                cut = space;
            }
            // Not even the first word fits, so it takes a line alone and may make the result wider
            // than the limit.
            if (cut == std::string_view::npos) cut = paragraph.find(' ');
            if (cut == std::string_view::npos) {
                widest = std::max(widest, whole);
                break;
            }
            widest = std::max(widest, LineWidth(font, paragraph.substr(0, cut)));
            // The space at the break is dropped: "aa bb cc" cut at 5 leaves "cc".
            paragraph = paragraph.substr(cut + 1);
        }
        start = end + 1;
    }
    return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(font))};
}

}  // namespace engine
