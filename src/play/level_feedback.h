#pragma once

namespace engine {
class Device;
}

namespace zunder {

class GameSettings;
class SoundManager;

// Sounds and vibration of the level, each only when the player's switch for it is on.
class LevelFeedback {
  public:
    LevelFeedback(engine::Device& device, SoundManager& sound) : device_(device), sound_(sound) {}

    // The settings record, once the scene has it; until then nothing is played.
    void SetSettings(const GameSettings* settings) { settings_ = settings; }
    const GameSettings* settings() const { return settings_; }

    void ButtonClicked() const;
    void TileSelected() const;
    void PairMatch() const;
    void PairFailed() const;
    void BombFire() const;
    void Win() const;
    void TimeTick() const;
    void Vibrate() const;

  private:
    bool SoundOn() const;

    engine::Device& device_;
    SoundManager& sound_;
    const GameSettings* settings_ = nullptr;
};

}  // namespace zunder
