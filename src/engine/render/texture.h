#pragma once

#include <string>

namespace engine {

// A picture loaded by a render backend. Sprites and images share textures
// through shared_ptr; the backend's own subclass holds the GPU or software
// handle.
class Texture {
  public:
    Texture(int width, int height, std::string name)
        : width_(width), height_(height), name_(std::move(name)) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }

  private:
    int width_, height_;
    std::string name_;
};

}  // namespace engine
