#pragma once

#include <functional>
#include <string>

namespace engine {

// Hands an address (store page, mail link) to whatever the system opens it with.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False when the address was refused or could not be handed over.
    virtual bool OpenUrl(const std::string& url) = 0;
    // The same; when the address was handed over but the system's helper reports later
    // that it could not open it, `failedLater` runs in a later frame's Poll.
    virtual bool OpenUrl(const std::string& url, std::function<void()> failedLater) {
        static_cast<void>(failedLater);
        return OpenUrl(url);
    }
    // Every frame, on the main thread: reports the helpers that have failed since.
    virtual void Poll() {}
};

// Whether `url` begins with a scheme ("https:", "mailto:"). Only such addresses are
// opened, so nothing can pass for an option or a local path.
bool HasUrlScheme(const std::string& url);

}  // namespace engine
