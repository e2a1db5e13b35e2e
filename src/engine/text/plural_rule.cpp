/*
 * Works out which plural form a count takes, from the Plural-Forms line of a catalogue header.
 * PluralRule::Parse cuts out the two fields, tries the expression once and keeps it as text;
 * FormFor evaluates that text afresh at each call. The evaluator is a recursive-descent parser:
 * its methods call one another from the loosest operator, ?:, down to numbers, n and brackets, and
 * return values while moving one shared position forward. Errors only set a flag, which Run looks
 * at when parsing is over.
 */
#include "engine/text/plural_rule.h"

#include <cctype>
#include <optional>

namespace engine {

namespace {

// Evaluates while it parses: the rules are a few dozen characters, looked at once per
// plural text shown.
class Evaluator {
  public:
    Evaluator(std::string_view text, unsigned long n) : text_(text), n_(n) {}

    std::optional<unsigned long> Run() {
        const unsigned long value = Ternary();
        Skip();
        // Leftover text is an error too: "n != 1)" yields a value but stops before the bracket.
        if (failed_ || pos_ != text_.size()) return std::nullopt;
        return value;
    }

  private:
    void Skip() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    bool Take(std::string_view token) {
        Skip();
        // pos_ never passes the end, and substr at the end itself gives an empty view, so no token
        // matches there.
        if (text_.substr(pos_, token.size()) != token) return false;
        // "<" must not take the start of "<=", nor "!" that of "!=".
        if (token.size() == 1 && (token == "<" || token == ">" || token == "!" || token == "=") &&
            pos_ + 1 < text_.size() && text_[pos_ + 1] == '=')
            return false;
        pos_ += token.size();
        return true;
    }
    unsigned long Ternary() {
        const unsigned long condition = Or();
        if (!Take("?")) return condition;
        // Both branches are evaluated whatever the condition, since the position must get past
        // them. The last one recurses, so "n==1 ? 0 : n==2 ? 1 : 2" groups to the right and gives
        // 1 for n = 2.
        const unsigned long yes = Ternary();
        if (!Take(":")) failed_ = true;
        const unsigned long no = Ternary();
        return condition ? yes : no;
    }
    unsigned long Or() {
        // And() stands left of || in the loop so that it runs even when value is already true; on
        // the right it would be skipped and its text left unread.
        unsigned long value = And();
        while (Take("||")) value = (And() != 0) || value;
        return value;
    }
    unsigned long And() {
        unsigned long value = Equality();
        while (Take("&&")) value = (Equality() != 0) && value;
        return value;
    }
    unsigned long Equality() {
        unsigned long value = Relation();
        while (true) {
            if (Take("=="))
                value = value == Relation();
            else if (Take("!="))
                value = value != Relation();
            else
                return value;
        }
    }
    unsigned long Relation() {
        unsigned long value = Sum();
        while (true) {
            if (Take("<="))
                value = value <= Sum();
            else if (Take(">="))
                value = value >= Sum();
            else if (Take("<"))
                value = value < Sum();
            else if (Take(">"))
                value = value > Sum();
            else
                return value;
        }
    }
    unsigned long Sum() {
        unsigned long value = Product();
        while (true) {
            if (Take("+"))
                value += Product();
            else if (Take("-"))
                value -= Product();
            else
                return value;
        }
    }
    unsigned long Product() {
        unsigned long value = Unary();
        while (true) {
            if (Take("*")) {
                value *= Unary();
            } else if (Take("/") || Take("%")) {
                // Take has just moved past the operator, so it is the character before pos_.
                const bool remainder = text_[pos_ - 1] == '%';
                const unsigned long by = Unary();
                // Dividing by zero is undefined, so the whole evaluation fails, even when the
                // division sits in a branch that is not chosen.
                if (by == 0) {
                    failed_ = true;
                    return 0;
                }
                value = remainder ? value % by : value / by;
            } else {
                return value;
            }
        }
    }
    unsigned long Unary() {
        if (Take("!")) return !Unary();
        return Primary();
    }
    unsigned long Primary() {
        Skip();
        if (Take("(")) {
            const unsigned long value = Ternary();
            if (!Take(")")) failed_ = true;
            return value;
        }
        if (Take("n")) return n_;
        if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            unsigned long value = 0;
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
                value = value * 10 + static_cast<unsigned long>(text_[pos_++] - '0');
            return value;
        }
        failed_ = true;
        return 0;
    }

    std::string_view text_;
    unsigned long n_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// The text after key up to the next ";" or line end, or to the end of the header; empty when key
// is absent. Searching for "plural=" does not stop at "nplurals=", which has an "s" before the
// "=".
std::string_view Field(std::string_view header, std::string_view key) {
    const std::size_t at = header.find(key);
    if (at == std::string_view::npos) return {};
    const std::size_t start = at + key.size();
    const std::size_t end = header.find_first_of(";\n", start);
    return header.substr(start, end == std::string_view::npos ? end : end - start);
}

}  // namespace

bool PluralRule::Parse(std::string_view header) {
    const std::size_t line = header.find("Plural-Forms:");
    if (line == std::string_view::npos) return false;
    const std::string_view rule = header.substr(line);
    const std::string_view count = Field(rule, "nplurals=");
    const std::string_view expression = Field(rule, "plural=");
    int forms = 0;
    for (char c : count) {
        if (c == ' ') continue;
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        forms = forms * 10 + (c - '0');
    }
    if (forms < 1 || forms > 6 || expression.empty()) return false;
    // One trial finds every syntax error, because parsing does not depend on n. A division by zero
    // for some other n shows up only in FormFor.
    if (!Evaluator(expression, 1).Run()) return false;
    // Stored only after all checks, so a rejected header leaves the previous rule whole.
    expression_ = std::string(expression);
    count_ = forms;
    return true;
}

int PluralRule::FormFor(unsigned long n) const {
    const std::optional<unsigned long> form = Evaluator(expression_, n).Run();
    // A rule may fail for this n or give a number past the last form; form 0 keeps the result in
    // range.
    if (!form || *form >= static_cast<unsigned long>(count_)) return 0;
    return static_cast<int>(*form);
}

}  // namespace engine
