#pragma once

#include <string>
#include <string_view>

namespace engine {

// The "Plural-Forms" rule of a catalogue, "nplurals=2; plural=(n != 1);": which of a
// message's plural forms a count takes. The rule is the small C expression gettext
// allows (n, numbers, ! * / % + - < <= > >= == != && || ?: and brackets).
class PluralRule {
  public:
    // English's rule: one form for 1, another for every other count.
    PluralRule() = default;
    // False, keeping English's rule, when the header names no rule or a malformed one.
    bool Parse(std::string_view header);
    int count() const { return count_; }
    // The form for n, within [0, count).
    int FormFor(unsigned long n) const;

  private:
    std::string expression_ = "n != 1";
    int count_ = 2;
};

}  // namespace engine
