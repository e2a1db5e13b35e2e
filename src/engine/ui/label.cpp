#include "engine/ui/label.h"

#include <cstdlib>

#include "engine/text/translation.h"

namespace engine {

const std::string& Label::text() const {
    // Looked up again only when the text or the language changed since.
    const unsigned generation = Generation();
    if (generation != shownGeneration_ || shownFrom_ != text_ || shownArgs_ != args_ ||
        shownCount_ != count_) {
        if (!other_.empty()) {
            shown_ = Format(TrPlural(text_, other_, static_cast<unsigned long>(std::llabs(count_))),
                            {FormatNumber(count_)});
        } else {
            shown_ = text_.empty() ? std::string() : Tr(text_);
            if (!args_.empty()) shown_ = Format(shown_, args_);
        }
        shownCount_ = count_;
        shownFrom_ = text_;
        shownArgs_ = args_;
        shownGeneration_ = generation;
    }
    return shown_;
}

}  // namespace engine
