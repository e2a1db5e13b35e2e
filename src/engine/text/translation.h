#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The language every text is shown in. It is the process's, as the C locale is: labels
// translate their texts when shown, so a change reaches every label on its next frame.
//
// Texts are written in English in the code and the scene data. TextId marks one that a
// label translates when it shows it; Tr translates at once, for texts put together from
// parts (Format fills in their "{0}", "{1}"...).

struct LanguageInfo {
    const char* code;    // as the catalogue folders are named: "de", "pt_BR"
    const char* native;  // the language's own name, as the Settings list shows it
};
// The languages shipped, English first.
std::span<const LanguageInfo> ShippedLanguages();
// The test language: every text about 40 % longer, its letters accented.
inline constexpr std::string_view kPseudoLanguage = "pseudo";

// The language the desktop asks for: LANGUAGE's list (unless the locale is plain "C"), then
// the first of LC_ALL, LC_MESSAGES and LANG that is set; "pt_BR.UTF-8" may be met by pt_BR,
// then by any catalogue of pt. English when none is shipped.
std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv,
                                    std::span<const LanguageInfo> shipped);
std::string LanguageFromEnvironment();

// Where the compiled catalogues are, LANG/LC_MESSAGES/zunder.mo: ZUNDER_LOCALE_DIR when set,
// else share/locale beside the executable's folder (the build tree has the same layout).
std::string LocaleDirectory();

// Shows every text in the language from now on; English, and false, when its catalogue
// cannot be read. The pseudo-language's catalogue is English's texts as they stand.
bool SetLanguage(std::string_view code, const std::string& localeDirectory = LocaleDirectory());
const std::string& CurrentLanguage();
// Counts the changes of language, so a label knows when its shown text is out of date.
unsigned Generation();

// The key-value store's entry for the language chosen in Settings (a code of
// ShippedLanguages); absent or empty: the desktop's.
inline constexpr std::string_view kLanguageKey = "language";
// The language to start in: the store's choice when it names a shipped one, else the
// desktop's.
std::string StartLanguage(std::string_view stored);

constexpr const char* TextId(const char* english) {
    return english;
}
std::string Tr(std::string_view english);
// A text whose English is the same in two places but whose translation may differ.
std::string TrContext(std::string_view context, std::string_view english);
// The form for a count, by the language's plural rule.
std::string TrPlural(std::string_view one, std::string_view other, unsigned long n);
// Replaces "{0}", "{1}"... by the arguments, in whatever order the translation puts them.
std::string Format(std::string_view pattern, const std::vector<std::string>& args);
// A whole number with the language's grouping of thousands: "12,500", "12.500".
std::string FormatNumber(long long value);

// The pseudo-language's form of an English text (placeholders and line breaks kept).
std::string PseudoText(std::string_view english);

}  // namespace engine
