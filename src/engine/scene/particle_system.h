#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// How a particle effect looks; set once on the template node.
struct ParticleSettings {
    int burstCount = 16;                  // particles released at Play
    float emissionRate = 0;               // further particles per second while playing
    float duration = 1;                   // seconds a play lasts before emission ends
    bool loop = false;                    // emission restarts after duration until Stop
    float lifetime = 0.6f;                // seconds one particle lives
    float speedMin = 1, speedMax = 3;     // world units per second, random direction
    float startSize = 0.2f, endSize = 0;  // world units
    Color startColor, endColor{1, 1, 1, 0};
    Vec2 gravity;  // world units per second squared
    int sortingOrder = 2;
    std::shared_ptr<Texture> texture;  // a plain square without one
};

struct Particle {
    Vec3 position;
    Vec2 velocity;
    float age = 0, lifetime = 1;
};

// A simple burst emitter. Particles live in world space from where the node
// stood when they were released; the engine steps them on real time.
class ParticleSystem {
  public:
    ParticleSettings settings;

    void Play();
    // Ends emission; particles already out fade out unless clear is set.
    void Stop(bool clear = false);
    bool IsPlaying() const { return playing_; }
    // Playing or with particles still on screen.
    bool IsAlive() const { return playing_ || !particles_.empty(); }

    void Step(double deltaSeconds, Vec3 emitterWorld);
    const std::vector<Particle>& particles() const { return particles_; }

  private:
    void Emit(int count, Vec3 at);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool burstPending_ = false;
    float elapsed_ = 0;
    float emitCarry_ = 0;
    std::minstd_rand random_{12345};
};

}  // namespace engine
