#pragma once

#include "platform/core/Event.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class Preferences;
}

namespace Platform::Localisation {

/// Values put into a text: named ("{NAME}") or, with names "0", "1"..., positional ("{0}").
using Parameters = std::vector<std::pair<std::string, std::string>>;

/// The plural forms a language tells apart.
enum class EPluralCategory : int
{
    Zero = 0,
    One = 1,
    Two = 2,
    Few = 3,
    Many = 4,
    Other = 5,
};

/// The form a count takes in a language ("English", "French", "Russian"...); languages we know
/// no rule for count 1 as "one" and everything else as "other".
EPluralCategory PluralCategory(std::string_view language, double count);

/// Replaces each "{NAME}" or "{0}" (a format after a colon, "{0:0}", is allowed and ignored:
/// values come formatted) by its value; "{{" and "}}" stand for braces; anything unknown stays as
/// written. A plural choice picks its form by the parameter's number in `language`:
/// "Watch {0, plural, one {# video} other {# videos}}", where "#" stands for the value, "=N"
/// matches N exactly and "other" is the fallback. A choice that cannot be read, or whose value is
/// not a number, stays as written (a value that is not a number takes "other").
std::string FormatText(std::string_view text, const Parameters& parameters, std::string_view language = "English");

/// The game's texts in the player's language. Each language is one JSON file in the
/// localisation folder, "<Language>.json": {"language": "English", "terms": {"Coins_Name":
/// "Coins", "TankLevel": {"IncomeMultiplier": "x{MULTIPLIER} income"}}}; nested objects are
/// categories, reached as "TankLevel/IncomeMultiplier". The current language is kept in the
/// preference "Language". A term the language lacks shows its English text, and a term English
/// lacks too shows its key; either is warned about once per term (when there is a table at all).
/// A corrupt or oversized file is logged and leaves the language without terms of its own (its
/// texts then come from English). Main thread only.
class Localisation final
{
public:
    static constexpr std::string_view kLanguagePreference = "Language";
    static constexpr std::string_view kDefaultLanguage = "English";
    /// Larger files are not ours.
    static constexpr uintmax_t kMaxFileBytes = 8ull * 1024 * 1024;

    /// `folder` holds the language files; `preferences` (may be null) keeps the choice.
    Localisation(std::filesystem::path folder, Preferences* preferences);
    ~Localisation();
    Localisation(const Localisation&) = delete;
    Localisation& operator=(const Localisation&) = delete;

    /// The languages with a file, sorted.
    std::vector<std::string> Languages() const;
    /// The preference's language when it has a file, else English.
    const std::string& CurrentLanguage();
    /// Switches language, stores the choice and raises the change event; false (nothing
    /// changes) for a language without a file or one already current.
    bool SetLanguage(std::string_view language);

    /// Raised with the new language after it has become current.
    Sink<const std::string&> OnLanguageChange() { return Sink<const std::string&>(_onLanguageChange); }

    /// The text of a term in the current language, else in English, else the term itself (the
    /// last two warned about once per term).
    std::string Translate(std::string_view term);
    std::string Translate(std::string_view term, const Parameters& parameters);
    /// The text when the term exists in the current language or in English (no warning).
    std::optional<std::string> TryTranslate(std::string_view term);
    bool Has(std::string_view term);

    /// Adds or replaces terms of the current language in memory (tests, remote texts).
    void SetTerm(std::string term, std::string text);

    size_t TermCount();

private:
    using TermTable = std::map<std::string, std::string, std::less<>>;

    void EnsureLoaded();
    void Load(const std::string& language);
    /// Reads a language's file into `terms`; false (logged) when it has no usable table.
    bool ReadTable(const std::string& language, TermTable& terms) const;
    /// The English text of a term while another language is current, else null.
    const std::string* FallbackText(std::string_view term);

    std::filesystem::path _folder;
    Preferences* _preferences;
    std::string _language;
    bool _loaded = false;
    /// The language's file was read.
    bool _hasTable = false;
    TermTable _terms;
    /// English, read on the first term the current language lacks.
    TermTable _fallback;
    bool _fallbackLoaded = false;
    std::set<std::string, std::less<>> _warned;
    Event<const std::string&> _onLanguageChange;
};

} // namespace Platform::Localisation
