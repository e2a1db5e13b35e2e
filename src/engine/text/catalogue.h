#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/plural_rule.h"

namespace engine {

// One language's translations, read from a compiled gettext catalogue (.mo, as msgfmt
// writes it). A text it lacks is shown in English.
class Catalogue {
  public:
    // False, leaving the catalogue empty, when the file is missing or not a catalogue.
    bool Load(const std::string& path);
    // Reads a catalogue already in memory (the bytes of a .mo file).
    bool Parse(std::string_view bytes);
    std::size_t size() const { return messages_.size(); }

    // The translation of text (in context, when given); null when there is none.
    const std::string* Find(std::string_view text, std::string_view context = {}) const;
    // The form of a plural text for n: the translation's own forms by the catalogue's
    // rule, or English's (one, other) without one.
    std::string_view FindPlural(std::string_view one, std::string_view other,
                                unsigned long n) const;
    const PluralRule& pluralRule() const { return plural_; }

  private:
    std::unordered_map<std::string, std::string> messages_;
    PluralRule plural_;
};

}  // namespace engine
