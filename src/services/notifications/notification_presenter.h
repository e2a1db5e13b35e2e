#pragma once

#include <memory>
#include <string>

namespace services {

// Puts a notification on the desktop now.
class NotificationPresenter {
  public:
    virtual ~NotificationPresenter() = default;
    // False, with the reason, when the desktop did not take it.
    virtual bool Show(const std::string& title, const std::string& body, std::string& error) = 0;
};

// The desktop's notification service through libnotify, loaded when the game runs, so a
// machine without the library only goes without reminders. Null when it is not installed.
std::unique_ptr<NotificationPresenter> LoadLibnotifyPresenter(const std::string& appName);

}  // namespace services
