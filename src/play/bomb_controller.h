#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/scene/behaviour.h"
#include "engine/scene/node_ref.h"

namespace board {
class TileGO;
}

namespace engine {
class Clock;
class Texture;
}  // namespace engine

namespace zunder {

struct BoomMap;

// One bomb on a tile: it counts its seconds down on the wall clock while it runs, shows
// what is left as a shrinking bar with the seconds written on it (when the tile is large
// enough on screen to read them), and tells its delegate each new second and when it goes
// off.
class BombController : public engine::Behaviour {
  public:
    class BombDelegate {
      public:
        virtual ~BombDelegate() = default;
        virtual void OnTimeRunOut(BombController& bomb) = 0;
        virtual void OnCountDown(int remain) = 0;
    };

    // From this many seconds left the bar turns red and the bomb throbs and ticks.
    static constexpr int URGENT_SECONDS = 3;
    // A digit's width in the tile's own units.
    static constexpr float DIGIT_WIDTH = 0.14f;
    using Digits = std::array<std::shared_ptr<engine::Texture>, 10>;

    explicit BombController(const engine::Clock& clock) : clock_(clock) {}

    void SetBombDelegate(BombDelegate* delegate) { bombDelegate = delegate; }
    // Starts the count from the map's remaining seconds.
    void SetBoomMap(std::shared_ptr<BoomMap> map);
    const std::shared_ptr<BoomMap>& GetBoomMap() const { return boomMap; }
    // Halts the count (seconds up to now still count); resuming never counts the halt.
    void StopCountDown();
    void ResumeCountDown();

    void Update(double deltaSeconds) override;

    // Whole seconds left by the count so far; zero or less once the bomb is due.
    int Left() const;
    // The bar's drawn width as a fraction of the full one.
    float DrawnWidth() const { return drawnWidth_; }
    // The seconds written on the bar, or -1 while none are.
    int ShownNumber() const;

    // The digit pictures, and whether the tile is large enough on screen for them.
    void SetNumber(const Digits* digits, std::function<bool()> readable) {
        digits_ = digits;
        readable_ = std::move(readable);
    }

    engine::NodeRef icon;
    engine::NodeRef progressBarBg;
    engine::NodeRef progressBarTop;
    engine::NodeRef progressRenderer;
    engine::NodeRef number;
    BombDelegate* bombDelegate = nullptr;
    std::shared_ptr<BoomMap> boomMap;
    double progressTime = 0;
    double currentTime = 0;
    bool timeRunOut = false;
    bool startCountDown = false;
    board::TileGO* tile = nullptr;

  private:
    void Count();
    void ShowBar(int shown);
    void ShowNumber(int shown);
    void Throb();

    const engine::Clock& clock_;
    float drawnWidth_ = 1;
    // The fill's full scale and left edge, read from the template the first time.
    float fullScaleX_ = 0;
    float leftX_ = 0;
    float iconScale_ = 0;
    const Digits* digits_ = nullptr;
    std::function<bool()> readable_;
    int number_ = -1;
};

}  // namespace zunder
