#pragma once

#include <string>

#include "engine/time/task.h"

namespace engine {
class Node;
}

namespace zunder {

class TestController;

// One-line messages over everything else: each toast is made from the template, lives for
// its own time and destroys itself, so several may be up at once.
class PanelToastController {
  public:
    explicit PanelToastController(TestController& controller) : c_(controller) {}

    void ShowToast(std::string message, double delay);

  private:
    engine::Task AsyncShowToast(engine::Node* toast, double delay);

    TestController& c_;
};

}  // namespace zunder
