#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

/// The key-value preferences of the game: integers, floats and strings by key, kept in one JSON
/// file in the data folder ("preferences.json") that is replaced atomically on `Save`. A corrupt
/// file (or anything else in its place: a pipe, a folder) is logged, kept aside
/// ("preferences.json.corrupt") and the store starts empty; when it cannot be set aside it is
/// left alone and the store lives in memory for the session. Without a
/// file path the store lives in memory only. Main thread only.
class Preferences final
{
public:
    static constexpr std::string_view kFileName = "preferences.json";
    /// Larger files are not ours and count as corrupt.
    static constexpr uintmax_t kMaxFileBytes = 4ull * 1024 * 1024;
    /// Deeper nesting of arrays and objects counts as corrupt.
    static constexpr int kMaxDepth = 64;

    /// Loads the file at `path` when there is one; an empty path keeps the store in memory.
    explicit Preferences(std::filesystem::path path);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// The stored value, or `defaultValue` when the key is missing or holds another kind.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    /// Infinities and NaN cannot be stored: logged and ignored.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the file now when something changed; answers whether the file holds the store
    /// (true when nothing needed writing). A failed write is logged and retried by the next Save.
    bool Save();

    bool IsDirty() const { return _dirty; }

    const std::filesystem::path& Path() const { return _path; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();

    std::filesystem::path _path;
    std::map<std::string, Value, std::less<>> _values;
    bool _dirty = false;
    /// The unreadable file could not be set aside: never write over it.
    bool _keepOut = false;
};

} // namespace Platform
