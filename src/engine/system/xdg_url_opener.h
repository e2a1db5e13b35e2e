#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

#include "engine/system/url_opener.h"

namespace engine {

// The desktop opener: starts `xdg-open URL` directly, without a shell, so no character
// of the address can change what runs. It does not wait for the helper; finished helpers
// are collected on later calls and by Poll, which reports those that exited with an
// error (no program for the address, or it would not open).
class XdgUrlOpener final : public UrlOpener {
  public:
    XdgUrlOpener() = default;
    ~XdgUrlOpener() override;
    XdgUrlOpener(const XdgUrlOpener&) = delete;
    XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;

    bool OpenUrl(const std::string& url) override;
    bool OpenUrl(const std::string& url, std::function<void()> failedLater) override;
    void Poll() override;

  private:
    struct Helper {
        pid_t pid;
        std::function<void()> failedLater;
    };
    // Reaps the helpers that have finished; with `report`, tells of those that failed.
    void CollectFinished(bool report);

    std::vector<Helper> helpers_;
};

}  // namespace engine
