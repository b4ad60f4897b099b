/*
 * Stands between feature settings and whichever provider is set, so that settings code need not
 * care whether there is one. The download step hands its callback to the provider; reads made
 * afterwards are forwarded to it. On top of the reads sit two ways to override settings: a whole
 * JSON object applied to an asset, and single values under composed keys. Both leave the present
 * values alone when nothing usable was sent, so they can be called unconditionally, but they see
 * fetched values only after the download has called back.
 */
#include "framework/remote/RemoteConfig.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Framework {

namespace {
constexpr std::string_view kLogClass = "RemoteConfig";
}

void RemoteConfig::Deserialize(const Platform::FieldReader& fields)
{
    fields.ReadAsset("_provider", _provider);
}

// Logs on each call, not once, so every read without a default leaves an error behind while the
// provider is missing.
bool RemoteConfig::HasProvider() const
{
    if (_provider == nullptr)
    {
        Log::Error(kLogClass, Key() + " has no remote-configuration provider; reads answer their defaults");
        return false;
    }
    return true;
}

void RemoteConfig::Download(Callback callback)
{
    if (!HasProvider())
    {
        // Without a provider the callback runs inside this call, before `Download` returns, so the
        // caller must be ready to go on by then.
        if (callback)
        {
            callback();
        }
        return;
    }
    _provider->FetchConfig(std::move(callback));
}

void RemoteConfig::Clean()
{
    if (_provider != nullptr)
    {
        _provider->Clean();
    }
}

// The reads without a default report a missing provider through `HasProvider`, since the zero or
// empty answer alone would look like a real value.
std::vector<uint8_t> RemoteConfig::GetByteArrayValue(std::string_view key) const
{
    return HasProvider() ? _provider->GetByteArrayValue(key) : std::vector<uint8_t>{};
}

std::string RemoteConfig::GetStringValue(std::string_view key) const
{
    return HasProvider() ? _provider->GetStringValue(key) : std::string{};
}

bool RemoteConfig::GetBooleanValue(std::string_view key) const
{
    return HasProvider() ? _provider->GetBooleanValue(key) : bool{};
}

int RemoteConfig::GetIntegerValue(std::string_view key) const
{
    return HasProvider() ? _provider->GetIntegerValue(key) : int{};
}

int64_t RemoteConfig::GetLongValue(std::string_view key) const
{
    return HasProvider() ? _provider->GetLongValue(key) : int64_t{};
}

float RemoteConfig::GetFloatValue(std::string_view key) const
{
    return HasProvider() ? _provider->GetFloatValue(key) : float{};
}

double RemoteConfig::GetDoubleValue(std::string_view key) const
{
    return HasProvider() ? _provider->GetDoubleValue(key) : double{};
}

// The reads with a default test the pointer directly and log nothing: the caller's default is a
// proper answer, and settings that override many values would otherwise log an error for each.
std::vector<uint8_t> RemoteConfig::GetByteArrayValue(std::string_view key, const std::vector<uint8_t>& fallback) const
{
    return _provider != nullptr ? _provider->GetByteArrayValue(key, fallback) : fallback;
}

std::string RemoteConfig::GetStringValue(std::string_view key, const std::string& fallback) const
{
    return _provider != nullptr ? _provider->GetStringValue(key, fallback) : fallback;
}

bool RemoteConfig::GetBooleanValue(std::string_view key, bool fallback) const
{
    return _provider != nullptr ? _provider->GetBooleanValue(key, fallback) : fallback;
}

int RemoteConfig::GetIntegerValue(std::string_view key, int fallback) const
{
    return _provider != nullptr ? _provider->GetIntegerValue(key, fallback) : fallback;
}

int64_t RemoteConfig::GetLongValue(std::string_view key, int64_t fallback) const
{
    return _provider != nullptr ? _provider->GetLongValue(key, fallback) : fallback;
}

float RemoteConfig::GetFloatValue(std::string_view key, float fallback) const
{
    return _provider != nullptr ? _provider->GetFloatValue(key, fallback) : fallback;
}

double RemoteConfig::GetDoubleValue(std::string_view key, double fallback) const
{
    return _provider != nullptr ? _provider->GetDoubleValue(key, fallback) : fallback;
}

// Each check comes before the asset is touched: presence, length, syntax, then shape. A false
// answer therefore means that no field of the asset was read from the remote text.
bool RemoteConfig::ApplySettingsOverride(std::string_view moduleKey, Platform::DataAsset& settings) const
{
    if (_provider == nullptr)
    {
        return false;
    }
    // The module key "Shop" reads "ShopSettings", with no underscore, unlike the single-value keys
    // made by `ValueKey`.
    const std::string key = std::string(moduleKey) + "Settings";
    const std::string text = _provider->GetStringValue(key);
    // An empty text is the usual case of nothing sent, so it is not logged. It is read without a
    // default, so the provider may also answer with a value of its own.
    if (text.empty())
    {
        return false;
    }
    const std::string keeps = "; " + settings.Key() + " keeps its values";
    // Tested before parsing, so that an oversized text costs no parse. The limit is 262144 and
    // counts bytes; a text of exactly that size still passes.
    if (text.size() > kMaxSettingsText)
    {
        Log::Error(
            kLogClass,
            "The remote '" + key + "' is longer than " + std::to_string(kMaxSettingsText) + " characters" + keeps);
        return false;
    }
    std::string error;
    auto document = Platform::JsonDocument::Parse(text, error);
    if (!document)
    {
        Log::Error(kLogClass, "The remote '" + key + "' is " + error + keeps);
        return false;
    }
    // References to other assets are looked up through the engine's resources. With no engine
    // running the resolver is null, and the object is still applied.
    Platform::IReferenceResolver* resolver =
        Platform::Engine::HasCurrent() ? &Platform::Engine::Current().GetResources() : nullptr;
    const Platform::FieldReader fields = document->Root(settings.Key() + " (remote " + key + ")", resolver);
    // Text such as "[1, 2]" or "5" can parse without an error yet has no named fields to apply.
    if (!fields.IsObject())
    {
        Log::Error(kLogClass, "The remote '" + key + "' is not a JSON object" + keeps);
        return false;
    }
    // From here the answer is true even if the asset refuses single fields, because its reading
    // reports those itself and returns nothing.
    settings.Deserialize(fields);
    Log::Notice(kLogClass, settings.Key() + " takes the remote '" + key + "'");
    return true;
}

// "Shop" with "price" and "Shop" with "_price" both give "Shop_price", so a field's own name can
// be passed as it is. An empty name gives "Shop_"; testing for it first matters because `front()`
// on an empty view is undefined.
std::string RemoteConfig::ValueKey(std::string_view moduleKey, std::string_view name)
{
    std::string key(moduleKey);
    if (name.empty() || name.front() != '_')
    {
        key += '_';
    }
    key += name;
    return key;
}

// The present value doubles as the default, so when the server sent nothing usable the assignment
// writes back what was there. The overloads below work alike.
void RemoteConfig::OverrideValue(std::string_view moduleKey, std::string_view name, bool& value) const
{
    value = GetBooleanValue(ValueKey(moduleKey, name), value);
}

void RemoteConfig::OverrideValue(std::string_view moduleKey, std::string_view name, int& value) const
{
    value = GetIntegerValue(ValueKey(moduleKey, name), value);
}

void RemoteConfig::OverrideValue(std::string_view moduleKey, std::string_view name, int64_t& value) const
{
    value = GetLongValue(ValueKey(moduleKey, name), value);
}

void RemoteConfig::OverrideValue(std::string_view moduleKey, std::string_view name, float& value) const
{
    value = GetFloatValue(ValueKey(moduleKey, name), value);
}

void RemoteConfig::OverrideValue(std::string_view moduleKey, std::string_view name, double& value) const
{
    value = GetDoubleValue(ValueKey(moduleKey, name), value);
}

void RemoteConfig::OverrideValue(std::string_view moduleKey, std::string_view name, std::string& value) const
{
    value = GetStringValue(ValueKey(moduleKey, name), value);
}

} // namespace Framework
