/*
 * Keeps int, float and string values by key in memory, backed by one JSON file. The constructor
 * loads the file, the getters and setters work on memory alone, and Save writes the whole store
 * back. Real changes set _dirty, which lets Save skip needless writes. _keepOut blocks saving when
 * an unreadable file could not be moved away. With an empty path the store lives in memory only.
 */
#include "platform/io/Preferences.h"

#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/FieldReader.h"

#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {

/// Sets `key` to `value`; answers whether that changed the store (the same value again does not,
/// so it asks for no write).
template <typename Values, typename Value>
bool Assign(Values& values, std::string_view key, Value value)
{
    auto found = values.find(key);
    if (found != values.end())
    {
        // get_if answers null when the key holds another type, so replacing int 1 with float 1.0
        // counts as a change although the numbers are equal.
        const Value* held = std::get_if<Value>(&found->second);
        if (held != nullptr && *held == value)
        {
            return false;
        }
    }
    values.insert_or_assign(std::string(key), std::move(value));
    return true;
}

constexpr std::string_view kLogClass = "Preferences";

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix)
{
    // Appends to the file name without a separator: prefs.json becomes prefs.json.tmp in the same
    // directory.
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}
} // namespace

Preferences::Preferences(std::filesystem::path path)
    : _path(std::move(path))
{
    if (!_path.empty())
    {
        Load();
    }
}

// Does not save: changes made since the last successful Save are lost.
Preferences::~Preferences() = default;

void Preferences::Load()
{
    std::vector<uint8_t> bytes;
    std::string error;
    const auto result = AtomicFile::Read(_path, kMaxFileBytes, bytes, error);
    // A missing file is no error: the store stays empty and a later Save may create the file.
    if (result == AtomicFile::EReadResult::Missing)
    {
        return;
    }
    nlohmann::json document;
    if (result == AtomicFile::EReadResult::Read
        && JsonDocument::NestingDepth(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
            > kMaxDepth)
    {
        // Preferences are flat: deep nesting is hostile and would cost memory out of all proportion.
        error = _path.string() + " nests deeper than " + std::to_string(kMaxDepth) + " levels";
    }
    else if (result == AtomicFile::EReadResult::Read)
    {
        // No exceptions: an invalid document comes back as a discarded value.
        document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (document.is_discarded())
        {
            error = _path.string() + " is not valid JSON";
        }
        else if (!document.is_object())
        {
            error = _path.string() + " does not hold an object";
        }
    }
    // Failed reads, excessive nesting, invalid JSON and a root that is no object all meet here,
    // told apart only by the text in error. Once the file is moved aside its name is free, so
    // saving stays possible.
    if (!error.empty())
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot read the preferences, starting empty: " + error);
        std::string moveError;
        const auto aside = WithSuffix(_path, ".corrupt");
        if (AtomicFile::MoveAside(_path, aside, moveError))
        {
            LogLine(ELogLevel::Warning, kLogClass, "Kept the unreadable preferences as " + aside.string());
        }
        else
        {
            // Whatever holds the name stays as it is: saving over it could destroy the player's data.
            _keepOut = true;
            LogLine(
                ELogLevel::Error,
                kLogClass,
                moveError + "; the preferences are kept in memory and not saved in this session");
        }
        return;
    }
    for (const auto& [key, value] : document.items())
    {
        // True for signed and unsigned integers alike, so the range test must split them:
        // 18446744073709551615 read as int64_t would turn into -1 and pass. 2147483647 is kept,
        // 2147483648 falls through to the warning.
        if (value.is_number_integer())
        {
            // Unsigned values above the int range come back as is_number_unsigned too.
            const bool fits = value.is_number_unsigned()
                ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                : value.get<int64_t>() >= std::numeric_limits<int>::min()
                    && value.get<int64_t>() <= std::numeric_limits<int>::max();
            if (fits)
            {
                _values[key] = static_cast<int>(value.get<int64_t>());
                continue;
            }
        }
        else if (value.is_number_float())
        {
            const double number = value.get<double>();
            // The range is tested before narrowing: 1e39 is a finite double but has no float
            // value, and casting it would be undefined.
            if (std::isfinite(number) && std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))
            {
                _values[key] = static_cast<float>(number);
                continue;
            }
        }
        else if (value.is_string())
        {
            _values[key] = value.get<std::string>();
            continue;
        }
        // Accepted values have continued by now, so this is reached by booleans, null, arrays,
        // objects and numbers out of range. Only that member is dropped; the rest still load.
        LogLine(
            ELogLevel::Warning,
            kLogClass,
            "Ignored the preference '" + key + "': not an int, float or string in range");
    }
}

// Answers the default for a missing key and also for a key held as another type; nothing is
// converted.
int Preferences::GetInt(std::string_view key, int defaultValue) const
{
    auto found = _values.find(key);
    if (found == _values.end())
    {
        return defaultValue;
    }
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const
{
    auto found = _values.find(key);
    if (found == _values.end())
    {
        return defaultValue;
    }
    // An int does not count as a float: a file with "volume": 1 loads an int, so GetFloat answers
    // the default, while 1.0 would be found.
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto found = _values.find(key);
    if (found == _values.end())
    {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value)
{
    // Or-ing keeps an earlier unsaved change pending when this call sets the same value again.
    _dirty |= Assign(_values, key, value);
}

void Preferences::SetFloat(std::string_view key, float value)
{
    // JSON cannot hold such a number, and NaN never equals itself, so setting it again would
    // always look like a change. The value already held stays.
    if (!std::isfinite(value))
    {
        LogLine(
            ELogLevel::Warning, kLogClass, "Ignored a non-finite value for the preference '" + std::string(key) + "'");
        return;
    }
    _dirty |= Assign(_values, key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
    // The copy makes Assign work with std::string, the type the store holds, rather than with a
    // view.
    _dirty |= Assign(_values, key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const
{
    return _values.find(key) != _values.end();
}

void Preferences::DeleteKey(std::string_view key)
{
    auto found = _values.find(key);
    // Deleting an absent key leaves _dirty alone and so causes no write.
    if (found != _values.end())
    {
        _values.erase(found);
        _dirty = true;
    }
}

void Preferences::DeleteAll()
{
    if (!_values.empty())
    {
        _values.clear();
        _dirty = true;
    }
}

// Answers true also when there was nothing to write. The unchanged check comes before _keepOut, so
// a blocked store fails only once it has changes to lose.
bool Preferences::Save()
{
    if (_path.empty())
    {
        _dirty = false;
        return true;
    }
    if (!_dirty)
    {
        return true;
    }
    if (_keepOut)
    {
        LogLine(
            ELogLevel::Error, kLogClass, "Cannot save the preferences: " + _path.string() + " could not be set aside");
        return false;
    }
    // The text is complete before the disk is touched, so a failed encoding leaves the existing
    // file as it was.
    std::string text;
    try
    {
        nlohmann::json document = nlohmann::json::object();
        for (const auto& [key, value] : _values)
        {
            // Each value goes out with its own type: int 2 as 2, float 2.0 as 2.0, which lets Load
            // restore the same type.
            std::visit([&document, &key](const auto& v) { document[key] = v; }, value);
        }
        // Invalid UTF-8 in a key or value is replaced rather than failing the whole file.
        text = document.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    }
    catch (const std::exception& exception)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot encode the preferences: ") + exception.what());
        return false;
    }
    std::string error;
    std::error_code ignored;
    // The result is ignored because the write below decides success; a bare file name has an empty
    // parent path and nothing to create.
    std::filesystem::create_directories(_path.parent_path(), ignored);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!AtomicFile::Write(_path, WithSuffix(_path, ".tmp"), bytes, error))
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot save the preferences: " + error);
        return false;
    }
    // Cleared only after a successful write, so after a failure the next Save tries again.
    _dirty = false;
    return true;
}

} // namespace Platform
