#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/system/url_opener.h"

namespace engine {

// The headless opener: opens nothing, remembers every address it was given. Like the
// desktop one it refuses addresses without a scheme. A test can make it stand for a
// system that cannot open addresses: at once, or by a report in the next Poll.
class RecordingUrlOpener final : public UrlOpener {
  public:
    enum class Outcome { Opens, Refuses, FailsLater };

    bool OpenUrl(const std::string& url) override { return OpenUrl(url, nullptr); }
    bool OpenUrl(const std::string& url, std::function<void()> failedLater) override {
        opened_.push_back(url);
        if (!HasUrlScheme(url) || outcome == Outcome::Refuses) return false;
        if (outcome == Outcome::FailsLater && failedLater)
            failed_.push_back(std::move(failedLater));
        return true;
    }
    void Poll() override {
        auto failed = std::move(failed_);
        failed_.clear();
        for (const auto& f : failed) f();
    }

    const std::vector<std::string>& Opened() const { return opened_; }

    Outcome outcome = Outcome::Opens;

  private:
    std::vector<std::string> opened_;
    std::vector<std::function<void()>> failed_;
};

}  // namespace engine
