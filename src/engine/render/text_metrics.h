#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The game's font at each pixel height it is used at, opened on first use
// with SDL_ttf, which needs no window: the real backend draws with it and
// both backends measure text with it, so boxes sized from a measure fit what
// is drawn. A font that cannot be opened is said once in the log; text then
// measures as nothing.
class TextMetrics {
  public:
    explicit TextMetrics(std::string fontPath);
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

    // Null when the font cannot be had.
    TTF_Font* Font(int pixelHeight);
    // The size of text drawn at a pixel height: one line per newline, and when
    // wrapWidth is above 0 lines broken at spaces to stay within it, as the
    // backend draws wrapped text. Width is that of the longest line.
    Vec2 Measure(std::string_view text, float pixelHeight, float wrapWidth = 0);

  private:
    int LineWidth(TTF_Font* font, std::string_view line);

    std::string fontPath_;
    bool failed_ = false;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace engine
