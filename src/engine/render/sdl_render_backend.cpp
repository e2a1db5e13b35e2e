#include "engine/render/sdl_render_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/jpeg_reader.h"
#include "engine/render/picture_size.h"
#include "engine/render/scaled_picture_cache.h"

namespace engine {

// A picture of the SDL renderer. Made from a file's header alone, it gets its
// pixels when it is first drawn.
class SdlTexture final : public Texture {
  public:
    SdlTexture(int w, int h, std::string name, std::weak_ptr<bool> backend)
        : Texture(w, h, std::move(name)), backend_(std::move(backend)) {}
    ~SdlTexture() override {
        if (auto cache = cache_.lock()) cache->Forget(id_);
        if (handle_ && !backend_.expired()) SDL_DestroyTexture(handle_);
    }
    bool decoded() const { return decoded_; }
    // Null when the pixels could not be had.
    SDL_Texture* handle() const { return handle_; }
    void SetHandle(SDL_Texture* handle) const {
        decoded_ = true;
        handle_ = handle;
        if (handle_) SDL_QueryTexture(handle_, nullptr, nullptr, &pixelWidth_, &pixelHeight_);
    }
    // The size the pixels are stored at, which the software renderer may
    // have halved.
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // Every pixel fully covers what is behind it.
    bool opaque() const { return opaque_; }
    // Resized copies of a picture that scales on the CPU; id is unique for
    // the backend's life, so a new picture never finds a dead one's copies.
    void ShareCache(std::weak_ptr<ScaledPictureCache> cache, std::uint64_t id, bool opaque) const {
        cache_ = std::move(cache);
        id_ = id;
        opaque_ = opaque;
    }
    std::uint64_t id() const { return id_; }

  private:
    // Filled in on the first draw, which sees the texture as const.
    mutable bool decoded_ = false;
    mutable SDL_Texture* handle_ = nullptr;
    std::weak_ptr<bool> backend_;
    mutable int pixelWidth_ = 0, pixelHeight_ = 0;
    mutable std::weak_ptr<ScaledPictureCache> cache_;
    mutable std::uint64_t id_ = 0;
    mutable bool opaque_ = false;
};

namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// Text textures not drawn for this many frames are released.
constexpr unsigned kTextKeepFrames = 300;

// The software renderer keeps pictures no larger than this on either side (times
// the pixel density): nothing is drawn bigger than the canvas at its reference size, and a full
// phone-sized background would otherwise cost 8 MB and a slow scale per frame.
constexpr int kSoftwareMaxSide = 1280;

// Room for resized copies of pictures on the software renderer: a full-screen
// background and every tile face and picture of a large board at two sizes.
constexpr std::size_t kScaledCacheBytes = std::size_t{8} << 20;

// The layout pictures are kept in on the software renderer: that of the
// window, with alpha, so that drawing them converts nothing; without a window
// (pictures drawn into memory), the byte order SDL_image gives PNGs.
Uint32 PictureFormat(SDL_Renderer* renderer) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : 0;
    switch (format) {
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888:
            return SDL_PIXELFORMAT_ARGB8888;
        case SDL_PIXELFORMAT_BGR888:
        case SDL_PIXELFORMAT_ABGR8888:
            return SDL_PIXELFORMAT_ABGR8888;
        case SDL_PIXELFORMAT_RGBX8888:
        case SDL_PIXELFORMAT_RGBA8888:
            return SDL_PIXELFORMAT_RGBA8888;
        case SDL_PIXELFORMAT_BGRX8888:
        case SDL_PIXELFORMAT_BGRA8888:
            return SDL_PIXELFORMAT_BGRA8888;
        default:
            return SDL_PIXELFORMAT_RGBA32;
    }
}

// Whether every pixel of a four-byte picture is fully opaque.
bool Opaque(const SDL_Surface& s) {
    const Uint32 mask = s.format->Amask;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

// Halves a picture of 3 or 4 bytes per pixel by averaging 2 x 2 blocks; null
// for other layouts.
SDL_Surface* Halve(const SDL_Surface* src) {
    const int bpp = src->format->BytesPerPixel;
    if (bpp != 3 && bpp != 4) return nullptr;
    const int w = src->w / 2, h = src->h / 2;
    SDL_Surface* dst =
        SDL_CreateRGBSurfaceWithFormat(0, w, h, src->format->BitsPerPixel, src->format->format);
    if (!dst) return nullptr;
    const auto* in = static_cast<const Uint8*>(src->pixels);
    auto* out = static_cast<Uint8*>(dst->pixels);
    for (int y = 0; y < h; ++y) {
        const Uint8* r0 = in + (2 * y) * src->pitch;
        const Uint8* r1 = r0 + src->pitch;
        Uint8* o = out + y * dst->pitch;
        for (int x = 0; x < w; ++x, r0 += 2 * bpp, r1 += 2 * bpp, o += bpp)
            for (int k = 0; k < bpp; ++k)
                o[k] = static_cast<Uint8>((r0[k] + r0[k + bpp] + r1[k] + r1[k + bpp] + 2) / 4);
    }
    return dst;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, std::string fontPath, float density)
    : renderer_(renderer), metrics_(std::move(fontPath)), surfaceDensity_(density) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // A high-density picture draws pictures at that many times the size: they
    // are kept, and their resized copies room is made for, as much larger.
    const float pixels = std::max(1.f, OutputSize().x / std::max(1.f, WindowSize().x));
    maxSide_ = static_cast<int>(std::lround(kSoftwareMaxSide * pixels));
    if (software_) {
        pictureFormat_ = PictureFormat(renderer_);
        const auto room = static_cast<std::size_t>(static_cast<double>(kScaledCacheBytes) *
                                                   static_cast<double>(pixels * pixels));
        cache_ = std::make_shared<ScaledPictureCache>(renderer_, room);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() {
    cache_.reset();
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
}

Vec2 SdlRenderBackend::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlRenderBackend::WindowSize() const {
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) return {static_cast<float>(w), static_cast<float>(h)};
    }
    const Vec2 pixels = OutputSize();
    return {pixels.x / surfaceDensity_, pixels.y / surfaceDensity_};
}

std::shared_ptr<Texture> SdlRenderBackend::LoadTexture(const std::string& path) {
    // A picture in use is shared, so a board of equal tiles decodes it once.
    if (auto it = loaded_.find(path); it != loaded_.end())
        if (auto texture = it->second.lock()) return texture;
    // Sprites keep the picture's own size in world units, however it is stored.
    // The pixels wait for the first draw, so the art of panels not yet shown
    // costs nothing at start.
    if (const auto size = ReadPictureSize(path))
        return Keep(path, std::make_shared<SdlTexture>(size->width, size->height, path, alive_));
    Pixels pixels = Prepare(path);
    if (!pixels.surface) return nullptr;
    auto texture = std::make_shared<SdlTexture>(pixels.width, pixels.height, path, alive_);
    Upload(*texture, pixels);
    return texture->handle() ? Keep(path, std::move(texture)) : nullptr;
}

SdlRenderBackend::Pixels SdlRenderBackend::Prepare(const std::string& path) const {
    Pixels p;
    // A photo-sized JPEG (the backgrounds) is decoded at the size the software
    // renderer keeps, which is several times quicker than decoding it whole.
    const auto size = software_ ? ReadPictureSize(path) : std::nullopt;
    const bool jpeg = path.ends_with(".jpg") || path.ends_with(".jpeg");
    std::string error;
    SDL_Surface* surface =
        size && jpeg ? ReadJpegAtMost(path, maxSide_, error) : IMG_Load(path.c_str());
    if (!surface) {
        Log::Write("cannot read picture " + path + ": " + (error.empty() ? IMG_GetError() : error));
        return p;
    }
    p.width = size ? size->width : surface->w;
    p.height = size ? size->height : surface->h;
    while (software_ && std::max(surface->w, surface->h) > maxSide_) {
        SDL_Surface* half = Halve(surface);
        if (!half) break;
        SDL_FreeSurface(surface);
        surface = half;
    }
    if (!software_) {
        p.surface = surface;
        return p;
    }
    // The pixels stay readable (a streaming texture is the software
    // renderer's own surface), so resized copies are made from them.
    const bool noAlpha = !surface->format->Amask && SDL_HasColorKey(surface) == SDL_FALSE;
    p.surface = SDL_ConvertSurfaceFormat(surface, pictureFormat_, 0);
    SDL_FreeSurface(surface);
    if (!p.surface) Log::Write("cannot convert picture " + path + ": " + SDL_GetError());
    p.opaque = p.surface && (noAlpha || Opaque(*p.surface));
    return p;
}

void SdlRenderBackend::Upload(const SdlTexture& texture, Pixels& pixels) {
    SDL_Surface* surface = std::exchange(pixels.surface, nullptr);
    if (!surface) {
        texture.SetHandle(nullptr);
        return;
    }
    SDL_Texture* handle = nullptr;
    if (software_) {
        handle = SDL_CreateTexture(renderer_, pictureFormat_, SDL_TEXTUREACCESS_STREAMING,
                                   surface->w, surface->h);
        if (handle && SDL_UpdateTexture(handle, nullptr, surface->pixels, surface->pitch) != 0) {
            SDL_DestroyTexture(handle);
            handle = nullptr;
        }
    } else {
        handle = SDL_CreateTextureFromSurface(renderer_, surface);
    }
    SDL_FreeSurface(surface);
    if (!handle) {
        Log::Write("cannot make texture of " + texture.name() + ": " + SDL_GetError());
        texture.SetHandle(nullptr);
        return;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    texture.SetHandle(handle);
    if (software_) texture.ShareCache(cache_, ++lastPictureId_, pixels.opaque);
}

void SdlRenderBackend::Decode(const SdlTexture& texture) {
    Pixels pixels = Prepare(texture.name());
    Upload(texture, pixels);
}

void SdlRenderBackend::Prefetch(const std::vector<const Texture*>& textures) {
    std::vector<const SdlTexture*> todo;
    for (const Texture* t : textures) {
        const auto* picture = static_cast<const SdlTexture*>(t);
        if (picture && !picture->decoded() &&
            std::find(todo.begin(), todo.end(), picture) == todo.end())
            todo.push_back(picture);
    }
    if (todo.size() < 2) return;
    // The decoders start here, so the two threads below find them ready.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    struct Share {
        const SdlRenderBackend* backend;
        const std::vector<const SdlTexture*>* todo;
        std::vector<Pixels>* pixels;
        std::size_t first;
    };
    std::vector<Pixels> pixels(todo.size());
    const auto share = [](void* data) {
        const Share& s = *static_cast<const Share*>(data);
        for (std::size_t i = s.first; i < s.todo->size(); i += 2)
            (*s.pixels)[i] = s.backend->Prepare((*s.todo)[i]->name());
        return 0;
    };
    // Every other picture on a second thread, an SDL one so that SDL's
    // per-thread state goes with it; without it, all of them here.
    Share other{this, &todo, &pixels, 1}, mine{this, &todo, &pixels, 0};
    SDL_Thread* thread = SDL_CreateThread(share, "picture-decode", &other);
    share(&mine);
    if (thread)
        SDL_WaitThread(thread, nullptr);
    else
        share(&other);
    for (std::size_t i = 0; i < todo.size(); ++i) Upload(*todo[i], pixels[i]);
}

std::shared_ptr<Texture> SdlRenderBackend::Keep(const std::string& path,
                                                std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    std::erase_if(loaded_, [](const auto& entry) { return entry.second.expired(); });
    loaded_[path] = texture;
    return texture;
}

void SdlRenderBackend::BeginFrame(Color background) {
    ++frame_;
    if (cache_) cache_->BeginFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color c = ToSdl(background);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::SetClip(const Rect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{static_cast<int>(std::lround(clip->x)), static_cast<int>(std::lround(clip->y)),
                     static_cast<int>(std::lround(clip->w)),
                     static_cast<int>(std::lround(clip->h))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderBackend::FillRect(const Rect& rect, Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderBackend::DrawQuad(const Texture* texture, Vec2 centre, Vec2 size, float degrees,
                                Color color) {
    const SDL_FRect dst{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    if (!texture) {
        if (degrees == 0) {
            FillRect({dst.x, dst.y, dst.w, dst.h}, color);
            return;
        }
        const float r = degrees * static_cast<float>(M_PI) / 180.f;
        const float cs = std::cos(r), sn = std::sin(r);
        auto corner = [&](float x, float y) {
            return Vertex{{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs}, color};
        };
        const float hx = size.x / 2, hy = size.y / 2;
        const Vertex a = corner(-hx, -hy), b = corner(hx, -hy), c = corner(hx, hy),
                     d = corner(-hx, hy);
        DrawTriangles({a, b, c, a, c, d});
        return;
    }
    const auto& picture = *static_cast<const SdlTexture*>(texture);
    if (!picture.decoded()) Decode(picture);
    SDL_Texture* handle = picture.handle();
    if (!handle) return;
    SDL_FRect rect = dst;
    SDL_Color c = ToSdl(color);
    const bool blend = !picture.opaque() || c.a != 255;
    if (cache_) {
        // The software renderer drops the fractions of a destination's size;
        // a copy of exactly that size is drawn without any scaling, and one
        // with the tint in its pixels without any colour arithmetic.
        const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        const bool scaled = w != picture.pixelWidth() || h != picture.pixelHeight();
        const std::uint32_t tint = static_cast<std::uint32_t>(c.r) << 24 |
                                   static_cast<std::uint32_t>(c.g) << 16 |
                                   static_cast<std::uint32_t>(c.b) << 8 | c.a;
        SDL_Texture* copy = nullptr;
        if (tint != ScaledPictureCache::kUntinted) {
            copy = cache_->Get(picture.id(), handle, w, h, tint);
            if (copy) c = {255, 255, 255, 255};
        }
        if (!copy && scaled) copy = cache_->Get(picture.id(), handle, w, h);
        if (copy) {
            handle = copy;
            rect.w = static_cast<float>(w);
            rect.h = static_cast<float>(h);
        }
    }
    SDL_SetTextureColorMod(handle, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(handle, c.a);
    SDL_SetTextureBlendMode(handle, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (degrees == 0)
        SDL_RenderCopyF(renderer_, handle, nullptr, &rect);
    else
        SDL_RenderCopyExF(renderer_, handle, nullptr, &rect, degrees, nullptr, SDL_FLIP_NONE);
}

void SdlRenderBackend::DrawTriangles(const std::vector<Vertex>& vertices) {
    if (vertices.size() < 3) return;
    geometry_.clear();
    for (const auto& v : vertices)
        geometry_.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {0, 0}});
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, geometry_.data(),
                       static_cast<int>(geometry_.size() / 3 * 3), nullptr, 0);
}

SdlRenderBackend::CachedText* SdlRenderBackend::Text(const std::string& text, int pixelHeight,
                                                     int wrapWidth, TextAlign align) {
    const TextKey key{pixelHeight, wrapWidth, align, text};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* font = metrics_.Font(pixelHeight);
        if (!font) return nullptr;
        const SDL_Color white{255, 255, 255, 255};
        // A wrap width of 0 breaks at newlines only.
        const bool lines = wrapWidth > 0 || text.find('\n') != std::string::npos;
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* surface = lines
                                   ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                                    static_cast<Uint32>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(font, text.c_str(), white);
        if (!surface) return nullptr;
        CachedText entry{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h,
                         frame_};
        SDL_FreeSurface(surface);
        if (!entry.texture) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        it = texts_.emplace(key, entry).first;
    }
    it->second.lastFrame = frame_;
    return &it->second;
}

void SdlRenderBackend::DrawText(const std::string& text, float pixelHeight, Color color,
                                const Rect& box, TextAlign align, bool wrap, float degrees) {
    const int px = static_cast<int>(std::lround(pixelHeight));
    if (text.empty() || px <= 0) return;
    CachedText* t = Text(text, px, wrap ? std::max(1, static_cast<int>(box.w)) : 0, align);
    if (!t) return;
    // Text larger than its box shrinks to fit, as a label on a small phone would.
    float fit = 1;
    if (t->width > box.w && box.w > 0) fit = box.w / static_cast<float>(t->width);
    if (wrap && t->height * fit > box.h && box.h > 0) fit = box.h / static_cast<float>(t->height);
    const float w = static_cast<float>(t->width) * fit, h = static_cast<float>(t->height) * fit;
    float x = box.x + (box.w - w) / 2;
    if (align == TextAlign::Left) x = box.x;
    if (align == TextAlign::Right) x = box.x + box.w - w;
    const SDL_FRect dst{x, box.y + (box.h - h) / 2, w, h};
    // Rotation turns the text about the box's centre.
    const SDL_FPoint pivot{box.x + box.w / 2 - dst.x, box.y + box.h / 2 - dst.y};
    const SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    SDL_RenderCopyExF(renderer_, t->texture, nullptr, &dst, degrees, &pivot, SDL_FLIP_NONE);
}

void SdlRenderBackend::DropUnusedText() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastFrame > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderBackend::EndFrame() {
    SDL_RenderPresent(renderer_);
    if (frame_ % kTextKeepFrames == 0) DropUnusedText();
}

void SdlRenderBackend::SetScaledCacheLimit(std::size_t bytes) {
    if (cache_) cache_->SetLimit(bytes);
}

std::size_t SdlRenderBackend::scaledCacheBytes() const {
    return cache_ ? cache_->bytes() : 0;
}

bool SdlRenderBackend::SavePng(const std::string& path) {
    const Vec2 size = OutputSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                   surface->pitch) == 0;
    ok = ok && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Notice("cannot write screenshot " + path + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
