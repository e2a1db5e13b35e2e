/*
 * Builds a label's displayed text on demand: the setters only store the source, and translating
 * and filling in happen at the next read, which keeps the result in mutable fields for later
 * reads.
 */
#include "engine/ui/label.h"

#include <cstdlib>

#include "engine/text/translation.h"

namespace engine {

const std::string& Label::text() const {
    // Looked up again only when the text or the language changed since.
    const unsigned generation = Generation();
    if (generation != shownGeneration_ || shownFrom_ != text_ || shownArgs_ != args_ ||
        shownCount_ != count_ || shownArgsTranslate_ != argsTranslate_) {
        if (!other_.empty()) {
            // The sign is dropped only to choose the plural form: -1 takes the form for 1, yet
            // FormatNumber still gets -1.
            shown_ = Format(TrPlural(text_, other_, static_cast<unsigned long>(std::llabs(count_))),
                            {FormatNumber(count_)});
        } else {
            // Empty texts skip the lookup and stay empty.
            shown_ = text_.empty() ? std::string() : Tr(text_);
            if (argsTranslate_) {
                std::vector<std::string> parts;
                for (const std::string& part : args_)
                    parts.push_back(part.empty() ? std::string() : Tr(part));
                shown_ = Format(shown_, parts);
            } else if (!args_.empty()) {
                shown_ = Format(shown_, args_);
            }
        }
        shownCount_ = count_;
        shownFrom_ = text_;
        shownArgs_ = args_;
        shownArgsTranslate_ = argsTranslate_;
        shownGeneration_ = generation;
    }
    return shown_;
}

}  // namespace engine
