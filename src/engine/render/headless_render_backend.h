#pragma once

#include <string>
#include <vector>

#include "engine/render/render_backend.h"
#include "engine/render/text_metrics.h"

namespace engine {

// A backend without any window or pixels, for tests: it remembers what each
// frame drew so a test can check placement and count redraws.
class HeadlessRenderBackend final : public RenderBackend {
  public:
    struct Op {
        enum Kind { Fill, Quad, Triangles, Text, Clip } kind;
        Rect rect;  // window pixels; for text the box
        Color color;
        std::string text;  // texture name for quads, the text for labels
    };

    // Text is measured with the game's shipped font unless another is named.
    explicit HeadlessRenderBackend(Vec2 size = {720, 1280}, std::string fontPath = {});

    Vec2 OutputSize() const override { return size_; }
    void SetOutputSize(Vec2 size) { size_ = size; }
    // Reads only the picture's size; a missing file gives a 100 x 100 texture
    // so scene logic still runs.
    std::shared_ptr<Texture> LoadTexture(const std::string& path) override;

    void BeginFrame(Color background) override;
    void SetClip(const Rect* clip) override;
    void FillRect(const Rect& rect, Color color) override;
    void DrawQuad(const Texture* texture, Vec2 centre, Vec2 size, float degrees,
                  Color color) override;
    void DrawTriangles(const std::vector<Vertex>& vertices) override;
    void DrawText(const std::string& text, float pixelHeight, Color color, const Rect& box,
                  TextAlign align, bool wrap, float degrees) override;
    Vec2 MeasureText(const std::string& text, float pixelHeight, float wrapWidth = 0) override {
        return metrics_.Measure(text, pixelHeight, wrapWidth);
    }
    void EndFrame() override { ++frames_; }
    bool SavePng(const std::string&) override { return false; }

    int framesDrawn() const { return frames_; }
    // What the frame in progress or the last finished one drew.
    const std::vector<Op>& ops() const { return ops_; }

  private:
    Vec2 size_;
    TextMetrics metrics_;
    int frames_ = 0;
    std::vector<Op> ops_;
};

}  // namespace engine
