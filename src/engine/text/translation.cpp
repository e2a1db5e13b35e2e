/*
 * Picks the language, loads its catalogue and turns English texts into shown ones. One
 * process-wide state holds the code, the catalogue, the pseudo flag and a change counter;
 * SetLanguage replaces them and the Tr functions read them. Before any SetLanguage call the
 * catalogue is empty, so texts come out in English. The language to pass in comes from
 * StartLanguage, which falls back to the environment variables. Format and FormatNumber fill in
 * and group values, and PseudoText dresses up the texts found while the test language is on.
 */
#include "engine/text/translation.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/text/catalogue.h"

#ifndef ZUNDER_LOCALE_FROM_BIN
#define ZUNDER_LOCALE_FROM_BIN "../share/locale"
#endif

namespace engine {

namespace {

// Order matters to Match: among entries sharing a language, the first one wins.
constexpr std::array<LanguageInfo, 5> kShipped{{{"en", "English"},
                                                {"de", "Deutsch"},
                                                {"fr", "Français"},
                                                {"es", "Español"},
                                                {"pt_BR", "Português (Brasil)"}}};

struct Current {
    std::string code = "en";
    Catalogue catalogue;
    bool pseudo = false;
    unsigned generation = 0;
};

// Built on first use, so a text looked up during static initialization still finds it constructed.
Current& State() {
    static Current current;
    return current;
}

// "de_DE.UTF-8@euro" to "de_DE".
std::string_view Bare(std::string_view name) {
    return name.substr(0, name.find_first_of(".@"));
}

// The shipped code that serves a wanted locale name, or empty. The exact pass over the whole list
// comes first, so a regional catalogue beats a general one listed earlier; then the part before
// "_" decides, which makes "de_AT" give "de" and "pt_PT" give "pt_BR".
std::string Match(std::string_view wanted, std::span<const LanguageInfo> shipped) {
    if (wanted == kPseudoLanguage) return std::string(kPseudoLanguage);
    const std::string_view bare = Bare(wanted);
    if (bare.empty()) return {};
    for (const LanguageInfo& l : shipped)
        if (bare == l.code) return l.code;
    const std::string_view language = bare.substr(0, bare.find('_'));
    for (const LanguageInfo& l : shipped) {
        const std::string_view code = l.code;
        if (code.substr(0, code.find('_')) == language) return l.code;
    }
    return {};
}

}  // namespace

std::span<const LanguageInfo> ShippedLanguages() {
    return kShipped;
}

std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv,
                                    std::span<const LanguageInfo> shipped) {
    // An unset variable and an empty one count the same.
    auto value = [&](const char* name) -> std::string_view {
        const char* v = getenv(name);
        return v ? v : "";
    };
    std::string_view locale;
    // The first variable set decides alone: if its language is not shipped, the later ones are not
    // tried.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    const bool plain = locale == "C" || locale == "POSIX";
    std::string_view list = plain ? std::string_view{} : value("LANGUAGE");
    // Tries the colon-separated names in order: "sv:de_AT:en" finds nothing for "sv", then returns
    // "de". Empty pieces match nothing and are passed over.
    while (!list.empty()) {
        const std::size_t end = list.find(':');
        if (std::string found = Match(list.substr(0, end), shipped); !found.empty()) return found;
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
    }
    if (std::string found = Match(locale, shipped); !found.empty()) return found;
    return "en";
}

std::string LanguageFromEnvironment() {
    return LanguageFromEnvironment([](const char* name) { return std::getenv(name); },
                                   ShippedLanguages());
}

// A stored code must match exactly; anything else, an empty one included, leaves the choice to the
// environment.
std::string StartLanguage(std::string_view stored) {
    for (const LanguageInfo& l : ShippedLanguages())
        if (stored == l.code) return l.code;
    if (stored == kPseudoLanguage) return std::string(kPseudoLanguage);
    return LanguageFromEnvironment();
}

std::string LocaleDirectory() {
    namespace fs = std::filesystem;
    if (const char* dir = std::getenv("ZUNDER_LOCALE_DIR"); dir && *dir) return dir;
    // A fixed path from the executable's folder, installed as in the build tree, so no
    // folder of the build machine is compiled in.
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // Without the executable's path there is no folder to start from, so the result is empty.
    if (error) return {};
    // Resolves the ".." by text alone: with the default path, /opt/game/bin/app gives
    // /opt/game/share/locale.
    return (self.parent_path() / ZUNDER_LOCALE_FROM_BIN).lexically_normal().string();
}

bool SetLanguage(std::string_view code, const std::string& localeDirectory) {
    Current& s = State();
    // Raised on every call, also for the same language or a failed load, so labels translate again
    // each time.
    ++s.generation;
    s.pseudo = code == kPseudoLanguage;
    // Emptied before anything is loaded; English needs no file, as a lookup that finds nothing
    // returns the English text.
    s.catalogue = Catalogue();
    if (code == "en") {
        s.code = std::string(code);
        return true;
    }
    const std::string path = localeDirectory + "/" + std::string(code) + "/LC_MESSAGES/zunder.mo";
    if (!s.catalogue.Load(path)) {
        s.code = "en";
        return false;
    }
    // The temporary copy lets code be a view of s.code itself, as in
    // SetLanguage(CurrentLanguage()).
    s.code = std::string(code);
    return true;
}

const std::string& CurrentLanguage() {
    return State().code;
}
unsigned Generation() {
    return State().generation;
}

std::string Tr(std::string_view english) {
    return TrContext({}, english);
}

std::string TrContext(std::string_view context, std::string_view english) {
    const Current& s = State();
    const std::string* found = s.catalogue.Find(english, context);
    // A text the catalogue lacks stays plain even in the pseudo-language, which makes it stand out
    // from the accented ones.
    if (!found) return std::string(english);
    return s.pseudo ? PseudoText(*found) : *found;
}

std::string TrPlural(std::string_view one, std::string_view other, unsigned long n) {
    const Current& s = State();
    const std::string_view form = s.catalogue.FindPlural(one, other, n);
    // FindPlural also answers with English forms when it has no translation, so Find(one) tells
    // whether the form may be dressed up.
    return s.pseudo && s.catalogue.Find(one) ? PseudoText(form) : std::string(form);
}

std::string Format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Only a single digit between braces is a placeholder; the length test keeps both
        // look-aheads inside the pattern.
        if (c == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '0');
            // An index without an argument leaves the placeholder in the text as written. Inserted
            // arguments are not scanned again, so braces inside them stay.
            if (index < args.size()) {
                out.append(args[index]);
                i += 2;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

std::string FormatNumber(long long value) {
    // The grouping mark is the catalogue's own translation of ",".
    // The pseudo-language's bracketed form of it would be no mark at all.
    const std::string mark =
        State().pseudo ? std::string(",") : TrContext("thousands separator", ",");
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A mark goes where a multiple of three digits remains: for "12500" that is at i = 2,
        // giving "12,500". The test on i keeps "500" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += mark;
        out.push_back(digits[i]);
    }
    return out;
}

std::string PseudoText(std::string_view english) {
    static constexpr std::array<std::pair<char, const char*>, 20> kAccents{{
        {'a', "á"}, {'e', "é"}, {'i', "í"}, {'o', "ö"}, {'u', "ü"}, {'c', "ç"}, {'n', "ñ"},
        {'y', "ý"}, {'s', "š"}, {'z', "ž"}, {'A', "Å"}, {'E', "É"}, {'I', "Î"}, {'O', "Ø"},
        {'U', "Ü"}, {'C', "Ç"}, {'N', "Ñ"}, {'Y', "Ý"}, {'S', "Š"}, {'Z', "Ž"},
    }};
    // About 40 % longer, line by line; the padding comes in short words so that it can break
    // as the text does, and the brackets show where a cut-off text ends.
    std::string out = "[";
    std::size_t letters = 0;
    auto pad = [&] {
        // Two fifths of the line's letters, rounded up. Counting starts at 2 for the brackets, and
        // each word takes a space and up to four tildes: 10 letters give 4, so " ~" is added.
        // Lines of 7 letters or fewer get none.
        const std::size_t extra = (letters * 4 + 9) / 10;
        for (std::size_t added = 2; added + 1 < extra; added += 5)
            out += " " + std::string(std::min<std::size_t>(4, extra - added - 1), '~');
        letters = 0;
    };
    for (std::size_t i = 0; i < english.size(); ++i) {
        const char c = english[i];
        // Placeholders stay as they are, to be filled in.
        if (c == '{' && i + 2 < english.size() && english[i + 2] == '}') {
            out.append(english.substr(i, 3));
            i += 2;
            continue;
        }
        // Padding goes before the break and resets the count, so each line grows by its own
        // length.
        if (c == '\n') {
            pad();
            out.push_back(c);
            continue;
        }
        const char* accented = nullptr;
        for (const auto& [plain, with] : kAccents)
            if (plain == c) accented = with;
        // Characters without an accented form are copied byte by byte, which keeps multi-byte
        // UTF-8 sequences intact.
        out += accented ? accented : std::string(1, c);
        ++letters;
    }
    pad();
    return out + "]";
}

}  // namespace engine
