#pragma once

#include <string>
#include <vector>

#include "engine/system/url_opener.h"

namespace engine {

// The headless opener: opens nothing, remembers every address it was given. Like the
// desktop one it refuses addresses without a scheme.
class RecordingUrlOpener final : public UrlOpener {
  public:
    bool OpenUrl(const std::string& url) override {
        opened_.push_back(url);
        return HasUrlScheme(url);
    }

    const std::vector<std::string>& Opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace engine
