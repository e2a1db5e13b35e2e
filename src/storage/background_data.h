#pragma once

#include <string>

#include "storage/json_record.h"

namespace zunder {

// One board background of the catalogue.
struct BackgroundData {
    std::string Id;  // "background" and a decimal number; the identity
    std::string ThumbImage;
    std::string Image;
    bool Selected = false;  // the chosen one; one entry is meant to carry it
    bool Unlocked = false;
};

ZUNDER_JSON_RECORD_DECLARE(BackgroundData)

}  // namespace zunder
