#include "platform/localisation/Localisation.h"

#include "platform/core/LogSink.h"
#include "platform/io/Preferences.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace Platform::Localisation {

namespace {
constexpr std::string_view kLogClass = "Localisation";
/// Categories nest no deeper than this.
constexpr int kMaxDepth = 8;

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
    return !name.empty() && name.size() <= 64 && name.front() != '.'
        && std::all_of(name.begin(), name.end(), [](char c) { return IsNameCharacter(c) || c == ' '; });
}
} // namespace

std::string FormatText(std::string_view text, const Parameters& parameters)
{
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size())
    {
        const char c = text[at];
        if ((c == '{' || c == '}') && at + 1 < text.size() && text[at + 1] == c)
        {
            out.push_back(c);
            at += 2;
            continue;
        }
        if (c == '{')
        {
            const size_t close = text.find('}', at + 1);
            if (close != std::string_view::npos)
            {
                std::string_view name = text.substr(at + 1, close - at - 1);
                if (const size_t colon = name.find(':'); colon != std::string_view::npos)
                {
                    name = name.substr(0, colon);
                }
                const auto found =
                    std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.first == name; });
                if (!name.empty() && found != parameters.end())
                {
                    out += found->second;
                    at = close + 1;
                    continue;
                }
            }
        }
        out.push_back(c);
        at++;
    }
    return out;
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
    _loaded = true;
    std::string language(kDefaultLanguage);
    if (_preferences != nullptr && _preferences->HasKey(kLanguagePreference))
    {
        const std::string stored = _preferences->GetString(kLanguagePreference);
        const auto languages = Languages();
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
    _language = language;
    _terms.clear();
    _warned.clear();
    _hasTable = false;
    if (_folder.empty() || !IsSafeLanguageName(language))
    {
        return;
    }
    const auto path = _folder / (language + ".json");
    const std::string file = path.string();
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
    {
        LogLine(ELogLevel::Warning, kLogClass, "no texts for " + language + " (" + file + ")");
        return;
    }
    if (size > kMaxFileBytes)
    {
        LogLine(ELogLevel::Error, kLogClass, file + " is too large to be a table of texts");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        LogLine(ELogLevel::Error, kLogClass, file + " is not a JSON object of texts");
        return;
    }
    const auto terms = document.find("terms");
    if (terms == document.end() || !terms->is_object())
    {
        LogLine(ELogLevel::Error, kLogClass, file + ": \"terms\" should be an object of term -> text");
        return;
    }
    Flatten(*terms, std::string(), 0, _terms, file);
    _hasTable = true;
}

bool Localisation::SetLanguage(std::string_view language)
{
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
        _preferences->SetString(kLanguagePreference, _language);
    }
    const std::string current = _language;
    _onLanguageChange.Raise(current);
    return true;
}

std::optional<std::string> Localisation::TryTranslate(std::string_view term)
{
    EnsureLoaded();
    if (auto it = _terms.find(term); it != _terms.end())
    {
        return it->second;
    }
    return std::nullopt;
}

bool Localisation::Has(std::string_view term)
{
    return TryTranslate(term).has_value();
}

std::string Localisation::Translate(std::string_view term)
{
    if (auto text = TryTranslate(term))
    {
        return *text;
    }
    // Without any table (no texts shipped, as in bare tests) every key shows as it is, quietly.
    if (_hasTable && _warned.insert(std::string(term)).second)
    {
        LogLine(ELogLevel::Warning, kLogClass, "no " + _language + " text for the term \"" + std::string(term) + "\"");
    }
    return std::string(term);
}

std::string Localisation::Translate(std::string_view term, const Parameters& parameters)
{
    return FormatText(Translate(term), parameters);
}

void Localisation::SetTerm(std::string term, std::string text)
{
    EnsureLoaded();
    _warned.erase(term);
    _terms[std::move(term)] = std::move(text);
}

size_t Localisation::TermCount()
{
    EnsureLoaded();
    return _terms.size();
}

} // namespace Platform::Localisation
