/*
 * Looks up texts by term in a JSON table per language and fills in their placeholders. The first
 * use picks the language from the preferences, or the default one, and loads its table; nested
 * categories become flat keys joined by slashes. A lookup tries the current table, then a
 * default-language table read on demand, and Translate finally falls back to the key itself.
 * Formatting is separate from the tables: it replaces named parameters and picks plural forms by
 * language and count. Switching languages reloads the tables, stores the choice and then notifies
 * listeners.
 */
#include "platform/localisation/Localisation.h"

#include "platform/core/LogSink.h"
#include "platform/io/Preferences.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace Platform::Localisation {

namespace {
constexpr std::string_view kLogClass = "Localisation";
/// Categories nest no deeper than this.
constexpr int kMaxDepth = 8;

// Walks the object recursively and writes each text under its full path: {"Menu": {"Play": "Go"}}
// gives "Menu/Play" = "Go". If two entries produce the same path, the one visited later wins. A
// value of another kind is logged and skipped, and the rest of the table still loads.
void Flatten(
    const nlohmann::json& node, const std::string& prefix, int depth,
    std::map<std::string, std::string, std::less<>>& out, const std::string& file)
{
    for (const auto& [key, value] : node.items())
    {
        const std::string term = prefix.empty() ? key : prefix + "/" + key;
        if (value.is_string())
        {
            out[term] = value.get<std::string>();
        }
        else if (value.is_object() && depth < kMaxDepth)
        {
            // The root is depth 0, so categories go eight levels down; an object below that is
            // logged like any wrong value.
            Flatten(value, term, depth + 1, out, file);
        }
        else
        {
            LogLine(ELogLevel::Error, kLogClass, file + ": the term \"" + term + "\" should be a text");
        }
    }
}

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
        || c == '.';
}

/// Only plain names: a language name never walks out of the folder.
bool IsSafeLanguageName(std::string_view name)
{
    // Slashes are not in the allowed set, and a leading dot is refused, which rules out "..".
    return !name.empty() && name.size() <= 64 && name.front() != '.'
        && std::all_of(name.begin(), name.end(), [](char c) { return IsNameCharacter(c) || c == ' '; });
}
} // namespace

// Languages are matched by their exact English names; one that is not listed gets the last rule,
// where only 1 is singular. The sign is ignored, so -1 counts like 1.
EPluralCategory PluralCategory(std::string_view language, double count)
{
    const double n = std::fabs(count);
    const bool whole = std::isfinite(n) && n == std::floor(n);
    const auto is = [&](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), language) != names.end();
    };
    if (is({"Japanese",
            "Chinese",
            "ChineseSimplified",
            "ChineseTraditional",
            "Korean",
            "Indonesian",
            "Thai",
            "Vietnamese"}))
    {
        return EPluralCategory::Other;
    }
    if (is({"French", "Portuguese (Brazil)"}))
    {
        // 0, 1 and 1.5 are singular here; the plural starts at 2.
        return n < 2.0 ? EPluralCategory::One : EPluralCategory::Other;
    }
    if (is({"Russian", "Ukrainian", "Polish"}))
    {
        // Fractions take the general form. The upper bound also keeps the cast to int64_t below
        // within range.
        if (!whole || n > 1e15)
        {
            return EPluralCategory::Other;
        }
        const auto value = static_cast<int64_t>(n);
        const int64_t mod10 = value % 10;
        const int64_t mod100 = value % 100;
        // Polish uses this form for exactly 1, the other two for numbers ending in 1 but not 11.
        // So 21 is One in Russian and Many in Polish, while 11 is Many in both.
        if (language == "Polish" ? value == 1 : (mod10 == 1 && mod100 != 11))
        {
            return EPluralCategory::One;
        }
        // 22 gives mod10 2 and mod100 22, so Few; 12 also ends in 2 but lies in the excluded 12 to
        // 14, so Many.
        if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14))
        {
            return EPluralCategory::Few;
        }
        return EPluralCategory::Many;
    }
    return whole && n == 1.0 ? EPluralCategory::One : EPluralCategory::Other;
}

namespace {
/// Plural choices nest no deeper than this.
constexpr int kMaxPluralDepth = 8;

std::string_view CategoryName(EPluralCategory category)
{
    switch (category)
    {
        case EPluralCategory::Zero:
            return "zero";
        case EPluralCategory::One:
            return "one";
        case EPluralCategory::Two:
            return "two";
        case EPluralCategory::Few:
            return "few";
        case EPluralCategory::Many:
            return "many";
        case EPluralCategory::Other:
            break;
    }
    return "other";
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ')
    {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<double> ParseCount(std::string_view text)
{
    text = Trim(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: " 5 " passes after trimming, "5 videos" does not. The
    // finite check is needed because from_chars also accepts "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

/// The index of the brace closing the one at `open`, counting nested pairs; npos when none.
size_t MatchingBrace(std::string_view text, size_t open)
{
    // The text at the starting index must be an opening brace, so the depth is 1 after the first
    // step. In "{a {b} c}" the brace at 5 brings it back to 1 and the one at 8 to 0, so 8 is
    // returned.
    int depth = 0;
    for (size_t i = open; i < text.size(); i++)
    {
        if (text[i] == '{')
        {
            depth++;
        }
        else if (text[i] == '}' && --depth == 0)
        {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string Format(std::string_view text, const Parameters& parameters, std::string_view language, int depth);

/// The text of a plural choice's body ("one {# video} other {# videos}") for `value`, or
/// nothing when the body cannot be read.
std::optional<std::string> ChoosePlural(
    std::string_view body, const std::string& value, const Parameters& parameters, std::string_view language, int depth)
{
    const std::optional<double> count = ParseCount(value);
    // A value that isn't a number can still be shown: it takes the "other" form and can't match an
    // exact selector.
    const std::string_view wanted =
        count ? CategoryName(PluralCategory(language, *count)) : CategoryName(EPluralCategory::Other);
    std::optional<std::string_view> exact;
    std::optional<std::string_view> category;
    std::optional<std::string_view> other;
    size_t at = 0;
    // Reads one selector and its braced form per round. The whole body is read even after a match,
    // so a malformed form at the end rejects the whole choice.
    while (true)
    {
        while (at < body.size() && body[at] == ' ')
        {
            at++;
        }
        if (at >= body.size())
        {
            break;
        }
        const size_t open = body.find('{', at);
        if (open == std::string_view::npos)
        {
            return std::nullopt;
        }
        const size_t close = MatchingBrace(body, open);
        if (close == std::string_view::npos)
        {
            return std::nullopt;
        }
        const std::string_view selector = Trim(body.substr(at, open - at));
        const std::string_view form = body.substr(open + 1, close - open - 1);
        if (selector.size() > 1 && selector.front() == '=')
        {
            const std::optional<double> match = ParseCount(selector.substr(1));
            if (!match)
            {
                return std::nullopt;
            }
            // Compared as numbers, so "=1" also matches the value "1.0". When a selector is
            // repeated, its first form counts.
            if (count && *match == *count && !exact)
            {
                exact = form;
            }
        }
        else if (selector.empty() || selector.find(' ') != std::string_view::npos)
        {
            return std::nullopt;
        }
        else if (selector == wanted && !category)
        {
            category = form;
        }
        // Stands outside the chain above because "other" is also remembered as the fallback when
        // it isn't the wanted category.
        if (selector == "other" && !other)
        {
            other = form;
        }
        at = close + 1;
    }
    // An exact match beats the category, and the category beats "other". With "=1 {just one} one
    // {# video} other {# videos}", the value 1 gives "just one" and 5 gives "# videos" in English.
    const std::optional<std::string_view> chosen = exact ? exact : (category ? category : other);
    if (!chosen)
    {
        return std::nullopt;
    }
    // "#" stands for the value, except inside rich-text tags ("<color=#FF8800>").
    const std::string formatted = Format(*chosen, parameters, language, depth + 1);
    std::string withValue;
    bool inTag = false;
    for (const char c : formatted)
    {
        // Tracks whether the scan is between angle brackets. With the value 3,
        // "<color=#FF8800>#</color>" becomes "<color=#FF8800>3</color>".
        inTag = c == '<' ? true : (c == '>' ? false : inTag);
        if (c == '#' && !inTag)
        {
            withValue += value;
        }
        else
        {
            withValue.push_back(c);
        }
    }
    return withValue;
}

std::string Format(std::string_view text, const Parameters& parameters, std::string_view language, int depth)
{
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size())
    {
        const char c = text[at];
        // A doubled brace is an escape for a single one, so "{{NAME}}" comes out as "{NAME}"
        // without a lookup. It must be tested before the placeholder branch.
        if ((c == '{' || c == '}') && at + 1 < text.size() && text[at + 1] == c)
        {
            out.push_back(c);
            at += 2;
            continue;
        }
        if (c == '{')
        {
            const size_t close = text.find('}', at + 1);
            // A comma before the first closing brace marks a choice such as "{N, plural, ...}";
            // otherwise it is a plain placeholder. At the depth limit a choice is no longer
            // expanded, which bounds the recursion between this function and ChoosePlural.
            const size_t comma = text.find(',', at + 1);
            if (comma != std::string_view::npos && (close == std::string_view::npos || comma < close)
                && depth < kMaxPluralDepth)
            {
                // "{NAME, plural, ...}": the choice ends at the brace matching its opening one.
                const size_t end = MatchingBrace(text, at);
                const std::string_view name = Trim(text.substr(at + 1, comma - at - 1));
                // Without a matching brace the second comma isn't searched for, and the text falls
                // through to be copied character by character.
                const size_t kindEnd = end == std::string_view::npos ? end : text.find(',', comma + 1);
                const auto found =
                    std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.first == name; });
                if (end != std::string_view::npos && kindEnd != std::string_view::npos && kindEnd < end
                    && Trim(text.substr(comma + 1, kindEnd - comma - 1)) == "plural" && found != parameters.end())
                {
                    if (auto chosen = ChoosePlural(
                            text.substr(kindEnd + 1, end - kindEnd - 1), found->second, parameters, language, depth))
                    {
                        out += *chosen;
                        at = end + 1;
                        continue;
                    }
                }
                if (end != std::string_view::npos)
                {
                    // A choice that cannot be made stays exactly as written, braces and all.
                    out += text.substr(at, end + 1 - at);
                    at = end + 1;
                    continue;
                }
            }
            else if (close != std::string_view::npos)
            {
                std::string_view name = text.substr(at + 1, close - at - 1);
                // Anything after a colon is ignored for the lookup, so "{COUNT:0}" uses the
                // parameter COUNT.
                if (const size_t colon = name.find(':'); colon != std::string_view::npos)
                {
                    name = name.substr(0, colon);
                }
                const auto found =
                    std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.first == name; });
                if (!name.empty() && found != parameters.end())
                {
                    // The inserted value is not scanned again, so braces inside a parameter are
                    // not taken for placeholders.
                    out += found->second;
                    at = close + 1;
                    continue;
                }
            }
        }
        // Also reached by the opening brace of an unknown or unclosed placeholder. The rest
        // follows in later rounds, so an unknown "{NAME}" stays visible in the result.
        out.push_back(c);
        at++;
    }
    return out;
}
} // namespace

std::string FormatText(std::string_view text, const Parameters& parameters, std::string_view language)
{
    return Format(text, parameters, language, 0);
}

Localisation::Localisation(std::filesystem::path folder, Preferences* preferences)
    : _folder(std::move(folder))
    , _preferences(preferences)
{ }

Localisation::~Localisation() = default;

std::vector<std::string> Localisation::Languages() const
{
    std::vector<std::string> languages;
    std::error_code error;
    // A missing folder is no error: the list is just empty.
    if (_folder.empty() || !std::filesystem::is_directory(_folder, error))
    {
        return languages;
    }
    for (const auto& entry : std::filesystem::directory_iterator(_folder, error))
    {
        if (entry.path().extension() == ".json" && IsSafeLanguageName(entry.path().stem().string()))
        {
            languages.push_back(entry.path().stem().string());
        }
    }
    // Directory iteration has no defined order, so sorting keeps the list stable.
    std::sort(languages.begin(), languages.end());
    return languages;
}

const std::string& Localisation::CurrentLanguage()
{
    EnsureLoaded();
    return _language;
}

void Localisation::EnsureLoaded()
{
    if (_loaded)
    {
        return;
    }
    // Set before loading, so a table that can't be read isn't tried again on each lookup.
    _loaded = true;
    std::string language(kDefaultLanguage);
    if (_preferences != nullptr && _preferences->HasKey(kLanguagePreference))
    {
        const std::string stored = _preferences->GetString(kLanguagePreference);
        const auto languages = Languages();
        // A stored language whose file is gone is only passed over for this session; the
        // preference itself is left as it was.
        if (std::find(languages.begin(), languages.end(), stored) != languages.end())
        {
            language = stored;
        }
        else
        {
            LogLine(
                ELogLevel::Warning, kLogClass, "no texts for the stored language \"" + stored + "\", using English");
        }
    }
    Load(language);
}

void Localisation::Load(const std::string& language)
{
    // The language changes even if its table can't be read. Clearing the rest drops terms added
    // through SetTerm, lets missing terms be warned about again, and makes the fallback reload on
    // demand.
    _language = language;
    _terms.clear();
    _warned.clear();
    _fallback.clear();
    _fallbackLoaded = false;
    _hasTable = ReadTable(language, _terms);
}

// False means that nothing was added to the terms, since every check comes before Flatten. Single
// bad values inside a valid table are logged but still give true.
bool Localisation::ReadTable(const std::string& language, TermTable& terms) const
{
    if (_folder.empty() || !IsSafeLanguageName(language))
    {
        return false;
    }
    const auto path = _folder / (language + ".json");
    const std::string file = path.string();
    std::error_code error;
    // Doubles as the existence test: a missing file sets the error code instead of throwing.
    const auto size = std::filesystem::file_size(path, error);
    if (error)
    {
        LogLine(ELogLevel::Warning, kLogClass, "no texts for " + language + " (" + file + ")");
        return false;
    }
    if (size > kMaxFileBytes)
    {
        LogLine(ELogLevel::Error, kLogClass, file + " is too large to be a table of texts");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error yields a discarded value, which is tested next.
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        LogLine(ELogLevel::Error, kLogClass, file + " is not a JSON object of texts");
        return false;
    }
    const auto found = document.find("terms");
    if (found == document.end() || !found->is_object())
    {
        LogLine(ELogLevel::Error, kLogClass, file + ": \"terms\" should be an object of term -> text");
        return false;
    }
    Flatten(*found, std::string(), 0, terms, file);
    return true;
}

const std::string* Localisation::FallbackText(std::string_view term)
{
    // The default language is itself the fallback, so a second lookup could find nothing new.
    if (_language == kDefaultLanguage)
    {
        return nullptr;
    }
    if (!_fallbackLoaded)
    {
        // Read once per language switch, and only when a term is missing.
        _fallbackLoaded = true;
        (void)ReadTable(std::string(kDefaultLanguage), _fallback);
    }
    const auto it = _fallback.find(term);
    // Points into the fallback table, so it holds only until the next Load clears that table;
    // callers copy the text at once.
    return it != _fallback.end() ? &it->second : nullptr;
}

bool Localisation::SetLanguage(std::string_view language)
{
    // Needed first so that the comparison uses the stored language and not a still empty name.
    EnsureLoaded();
    if (language == _language)
    {
        return false;
    }
    const auto languages = Languages();
    if (std::find(languages.begin(), languages.end(), language) == languages.end())
    {
        LogLine(ELogLevel::Warning, kLogClass, "no texts for the language \"" + std::string(language) + "\"");
        return false;
    }
    Load(std::string(language));
    if (_preferences != nullptr)
    {
        // Changes the preference store only; Save is not called here.
        _preferences->SetString(kLanguagePreference, _language);
    }
    // Listeners run last, when the new texts are already in place. They get a copy, so a listener
    // that switches the language again doesn't change the name being passed around.
    const std::string current = _language;
    _onLanguageChange.Raise(current);
    return true;
}

std::optional<std::string> Localisation::TryTranslate(std::string_view term)
{
    // Unlike Translate, this neither warns nor returns the key, so callers can probe for optional
    // terms.
    EnsureLoaded();
    if (auto it = _terms.find(term); it != _terms.end())
    {
        return it->second;
    }
    if (const std::string* english = FallbackText(term))
    {
        return *english;
    }
    return std::nullopt;
}

bool Localisation::Has(std::string_view term)
{
    return TryTranslate(term).has_value();
}

std::string Localisation::Translate(std::string_view term)
{
    EnsureLoaded();
    if (auto it = _terms.find(term); it != _terms.end())
    {
        return it->second;
    }
    const std::string* english = FallbackText(term);
    // Without any table (no texts shipped, as in bare tests) every key shows as it is, quietly.
    if ((_hasTable || english != nullptr) && _warned.insert(std::string(term)).second)
    {
        LogLine(
            ELogLevel::Warning,
            kLogClass,
            english != nullptr
                ? "no " + _language + " text for the term \"" + std::string(term) + "\", showing the English one"
                : "no " + _language + " text for the term \"" + std::string(term) + "\"");
    }
    return english != nullptr ? *english : std::string(term);
}

std::string Localisation::Translate(std::string_view term, const Parameters& parameters)
{
    const std::string text = Translate(term);
    // A term without any text is formatted too, because Translate then returned the key itself.
    return FormatText(text, parameters, CurrentLanguage());
}

void Localisation::SetTerm(std::string term, std::string text)
{
    EnsureLoaded();
    // Must come before the next line, which moves the term away.
    _warned.erase(term);
    _terms[std::move(term)] = std::move(text);
}

size_t Localisation::TermCount()
{
    EnsureLoaded();
    // Counts the current language's terms, including those from SetTerm, but not the fallback's.
    return _terms.size();
}

} // namespace Platform::Localisation
