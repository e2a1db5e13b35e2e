#include "engine/render/picture_scaler.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

namespace {

// The source samples each output sample reads along one axis, with weights
// that add up to one.
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weights;  // count[i] weights per output i, one after another
    std::vector<int> offset;
};

Taps Filter(int from, int to) {
    Taps taps;
    const float scale = static_cast<float>(from) / static_cast<float>(to);
    const float radius = std::max(scale, 1.f);
    for (int i = 0; i < to; ++i) {
        const float centre = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
        const int lo = std::max(0, static_cast<int>(std::ceil(centre - radius)));
        const int hi = std::min(from - 1, static_cast<int>(std::floor(centre + radius)));
        taps.first.push_back(lo);
        taps.offset.push_back(static_cast<int>(taps.weights.size()));
        float total = 0;
        for (int j = lo; j <= hi; ++j) {
            const float w = std::max(0.f, 1.f - std::fabs(static_cast<float>(j) - centre) / radius);
            taps.weights.push_back(w);
            total += w;
        }
        int n = std::max(0, hi - lo + 1);
        if (total <= 0) {
            // Only when the output sample sits exactly between source pixels
            // at the edge: take the nearest one.
            taps.weights.resize(taps.offset.back());
            taps.first.back() = std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1);
            taps.weights.push_back(1);
            n = 1;
        } else {
            for (int k = 0; k < n; ++k) taps.weights[taps.offset.back() + k] /= total;
        }
        taps.count.push_back(n);
    }
    return taps;
}

// A byte from a float sample, rounded half up.
Uint32 ToByte(float v) {
    return v <= 0 ? 0 : v >= 255 ? 255 : static_cast<Uint32>(v + 0.5f);
}

}  // namespace

SurfacePtr ScalePicture(const SDL_Surface& source, int width, int height) {
    const SDL_PixelFormat& f = *source.format;
    if (width <= 0 || height <= 0 || source.w <= 0 || source.h <= 0 || f.BytesPerPixel != 4 ||
        f.Rloss || f.Gloss || f.Bloss || f.Aloss)
        return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, f.format));
    if (!out) return nullptr;
    const Taps across = Filter(source.w, width), down = Filter(source.h, height);
    const int shifts[4] = {f.Rshift, f.Gshift, f.Bshift, f.Ashift};
    const auto rowFloats = static_cast<std::size_t>(width) * 4;

    // Source rows filtered across, colours premultiplied by alpha. Neighbouring
    // output rows share most of their source rows, and the rows an output row
    // reads only move down, so a ring as deep as the widest vertical filter
    // keeps each source row filtered once.
    const int ring = *std::max_element(down.count.begin(), down.count.end());
    std::vector<float> filtered(rowFloats * static_cast<std::size_t>(ring));
    std::vector<int> held(static_cast<std::size_t>(ring), -1);
    const auto* pixels = static_cast<const Uint8*>(source.pixels);
    const auto row = [&](int r) -> const float* {
        const auto slot = static_cast<std::size_t>(r % ring);
        float* dst = &filtered[slot * rowFloats];
        if (held[slot] == r) return dst;
        held[slot] = r;
        const auto* in =
            reinterpret_cast<const Uint32*>(pixels + static_cast<std::ptrdiff_t>(r) * source.pitch);
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const Uint32* p = in + across.first[x];
            const float* w = &across.weights[across.offset[x]];
            for (int kx = 0; kx < across.count[x]; ++kx) {
                const Uint32 v = p[kx];
                const float a = static_cast<float>((v >> shifts[3]) & 0xff) * w[kx];
                acc[0] += static_cast<float>((v >> shifts[0]) & 0xff) * a;
                acc[1] += static_cast<float>((v >> shifts[1]) & 0xff) * a;
                acc[2] += static_cast<float>((v >> shifts[2]) & 0xff) * a;
                acc[3] += a;
            }
            std::copy(acc, acc + 4, dst + static_cast<std::size_t>(x) * 4);
        }
        return dst;
    };

    std::vector<float> sum(rowFloats);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.f);
        for (int ky = 0; ky < down.count[y]; ++ky) {
            const float* in = row(down.first[y] + ky);
            const float wy = down.weights[down.offset[y] + ky];
            for (std::size_t i = 0; i < rowFloats; ++i) sum[i] += in[i] * wy;
        }
        auto* o = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < width; ++x) {
            const float* s = &sum[static_cast<std::size_t>(x) * 4];
            const float a = s[3];
            Uint32 v = ToByte(a) << shifts[3];
            if (a > 0)
                for (int k = 0; k < 3; ++k) v |= ToByte(s[k] / a) << shifts[k];
            o[x] = v;
        }
    }
    return out;
}

}  // namespace engine
