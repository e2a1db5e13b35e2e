#pragma once

#include <sys/types.h>

#include <vector>

#include "engine/system/url_opener.h"

namespace engine {

// The desktop opener: starts `xdg-open URL` directly, without a shell, so no character
// of the address can change what runs. It does not wait for the helper; finished helpers
// are collected on later calls.
class XdgUrlOpener final : public UrlOpener {
  public:
    XdgUrlOpener() = default;
    ~XdgUrlOpener() override;
    XdgUrlOpener(const XdgUrlOpener&) = delete;
    XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;

    bool OpenUrl(const std::string& url) override;

  private:
    void CollectFinished();

    std::vector<pid_t> helpers_;
};

}  // namespace engine
