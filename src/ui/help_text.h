#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// One page of the help panel: a heading, an icon and the paragraphs under it.
struct HelpPage {
    std::string_view title;
    std::string_view icon;
    std::string_view body;
};

// How to play, page by page: the connection rule, the sliding tiles, bombs and time,
// boosters and stars.
const std::vector<HelpPage>& HelpPages();

}  // namespace ui
