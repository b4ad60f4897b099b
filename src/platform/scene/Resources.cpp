/*
 * Finds data assets by name and keeps one loaded copy of each. Scan lists the JSON files under the
 * root and AddSource adds text held in memory; Load turns either into an asset on first use and
 * returns the stored one afterwards. LoadAsync is the deferred form, carried out by ProcessPending
 * on the thread that calls it. Dropping an asset takes two steps: Release marks the name, and
 * UnloadUnusedAssets destroys what is still marked.
 */
#include "platform/scene/Resources.h"

#include "platform/core/LogSink.h"

#include <system_error>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "Resources";
}

void ResourceRequest::Then(std::function<void(DataAsset*)> callback)
{
    // A finished request answers within this call; otherwise the callback waits for
    // ProcessPending.
    if (_done)
    {
        callback(_asset.Get());
        return;
    }
    _callbacks.push_back(std::move(callback));
}

Resources::Resources(std::filesystem::path root, TypeRegistry<DataAsset>& types)
    : _root(std::move(root))
    , _types(types)
{ }

Resources::~Resources()
{
    for (auto& [name, asset] : _assets)
    {
        asset->Destroy();
    }
}

void Resources::Scan()
{
    _files.clear();
    std::error_code ec;
    if (_root.empty() || !std::filesystem::is_directory(_root, ec))
    {
        return;
    }
    // These forms report through ec instead of throwing; an error while stepping ends the scan
    // with the files found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(_root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec))
    {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json")
        {
            continue;
        }
        // Folders are not part of the name: a/x.json and b/x.json are both "x", and emplace keeps
        // whichever came first.
        std::string name = it->path().stem().string();
        auto [existing, inserted] = _files.emplace(name, it->path());
        if (!inserted)
        {
            LogLine(
                ELogLevel::Error,
                kLogClass,
                "Asset name '" + name + "' is used by both " + existing->second.string() + " and " + it->path().string()
                    + "; keeping the first");
        }
    }
}

bool Resources::Exists(std::string_view name) const
{
    return _assets.find(name) != _assets.end() || _sources.find(name) != _sources.end()
        || _files.find(name) != _files.end();
}

bool Resources::IsLoaded(std::string_view name) const
{
    auto it = _assets.find(name);
    return it != _assets.end() && it->second->IsAlive();
}

void Resources::AddSource(std::string name, std::string json)
{
    // New text gives a name that failed before another try; an asset already loaded under it stays
    // in place.
    _failed.erase(name);
    _sources[std::move(name)] = std::move(json);
}

DataAsset& Resources::Add(std::unique_ptr<DataAsset> asset)
{
    std::string name = asset->Name();
    DataAsset& ref = *asset;
    if (auto it = _assets.find(name); it != _assets.end())
    {
        it->second->Destroy();
    }
    _assets[name] = std::move(asset);
    // The mark belonged to the replaced asset; left in, it would make the next unload drop the new
    // one.
    _released.erase(name);
    return ref;
}

std::optional<JsonDocument> Resources::ReadSource(const std::string& name, std::string& error) const
{
    // Text from AddSource wins over a file of the same name.
    if (auto it = _sources.find(name); it != _sources.end())
    {
        auto document = JsonDocument::Parse(it->second, error);
        if (!document)
        {
            error = "asset '" + name + "' is " + error;
        }
        return document;
    }
    if (auto it = _files.find(name); it != _files.end())
    {
        return JsonDocument::ParseFile(it->second.string(), error);
    }
    error = "no asset named '" + name + "'";
    return std::nullopt;
}

// Settles only the type and the name; Load reads the fields once the asset is stored.
std::unique_ptr<DataAsset> Resources::CreateFromDocument(const JsonDocument& document, const std::string& name)
{
    FieldReader root = document.Root(name, this);
    if (!root.IsObject())
    {
        LogLine(ELogLevel::Error, kLogClass, "Asset '" + name + "' is not a JSON object");
        return nullptr;
    }
    std::string type;
    if (!root.Read("type", type))
    {
        LogLine(ELogLevel::Error, kLogClass, "Asset '" + name + "' has no \"type\"");
        return nullptr;
    }
    auto asset = _types.Create(type);
    if (!asset)
    {
        LogLine(ELogLevel::Error, kLogClass, "Asset '" + name + "' has the unknown type '" + type + "'");
        return nullptr;
    }
    asset->SetName(name);
    return asset;
}

DataAsset* Resources::Load(std::string_view name)
{
    if (auto it = _assets.find(name); it != _assets.end())
    {
        // Asking for the asset again cancels its pending release.
        _released.erase(std::string(name));
        return it->second.get();
    }
    std::string key(name);
    // A failure is remembered, so it is logged once and later calls return null without reading
    // again.
    if (_failed.contains(key))
    {
        return nullptr;
    }
    std::string error;
    auto document = ReadSource(key, error);
    if (!document)
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot load asset '" + key + "': " + error);
        _failed.insert(key);
        return nullptr;
    }
    auto asset = CreateFromDocument(*document, key);
    if (!asset)
    {
        _failed.insert(key);
        return nullptr;
    }
    // Stored before its fields are read, so that assets that refer to each other resolve.
    DataAsset* raw = asset.get();
    _assets[key] = std::move(asset);
    FieldReader root = document->Root(key, this);
    // If these fields lead back to this name, the nested Load returns this asset while it is still
    // being filled.
    raw->Deserialize(root.Child("fields"));
    return raw;
}

void Resources::LogWrongType(std::string_view name) const
{
    LogLine(ELogLevel::Error, kLogClass, "Asset '" + std::string(name) + "' is not of the expected type");
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view name)
{
    auto request = std::make_shared<ResourceRequest>();
    request->_name = std::string(name);
    _pendingNext.push_back(request);
    return request;
}

void Resources::ProcessPending()
{
    auto due = std::move(_pending);
    // Two queues hold a request back by one call: made before call 1, it moves to _pending there
    // and is loaded in call 2. One made by a callback goes to _pendingNext, so it never joins the
    // batch being run.
    _pending = std::move(_pendingNext);
    _pendingNext.clear();
    for (auto& request : due)
    {
        request->_asset = Load(request->_name);
        // Set before the callbacks run, so a Then made inside one is answered at once.
        request->_done = true;
        auto callbacks = std::move(request->_callbacks);
        for (auto& callback : callbacks)
        {
            callback(request->_asset.Get());
        }
    }
}

void Resources::Release(std::string_view name)
{
    if (_assets.find(name) != _assets.end())
    {
        _released.insert(std::string(name));
    }
}

size_t Resources::UnloadUnusedAssets()
{
    size_t count = 0;
    for (const auto& name : _released)
    {
        auto it = _assets.find(name);
        if (it != _assets.end())
        {
            it->second->Destroy();
            // The source text or file entry stays, so a later Load builds the asset afresh.
            _assets.erase(it);
            count++;
        }
    }
    _released.clear();
    return count;
}

Object* Resources::ResolveObject(std::string_view /*name*/)
{
    return nullptr;
}

} // namespace Platform
