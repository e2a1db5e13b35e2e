#pragma once

#include <string>

namespace engine {

// Hands an address (store page, mail link) to whatever the system opens it with.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False when the address was refused or could not be handed over.
    virtual bool OpenUrl(const std::string& url) = 0;
};

// Whether `url` begins with a scheme ("https:", "mailto:"). Only such addresses are
// opened, so nothing can pass for an option or a local path.
bool HasUrlScheme(const std::string& url);

}  // namespace engine
