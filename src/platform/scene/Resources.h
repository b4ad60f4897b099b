#pragma once

#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/DataAsset.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// A load of an asset that completes on a later frame.
class ResourceRequest final
{
public:
    bool IsDone() const { return _done; }

    /// 0 while waiting, 1 once done.
    float Progress() const { return _done ? 1.0f : 0.0f; }

    /// The loaded asset; null when the load failed or is not done.
    DataAsset* Asset() const { return _asset.Get(); }

    /// Runs once when done (at once when already done).
    void Then(std::function<void(DataAsset*)> callback);

private:
    friend class Resources;
    std::string _name;
    bool _done = false;
    Ref<DataAsset> _asset;
    std::vector<std::function<void(DataAsset*)>> _callbacks;
};

/// The asset store: data assets by name, read from JSON files under the assets folder (or
/// added in memory by tests), each created once and shared. Main thread only.
class Resources final : public IReferenceResolver
{
public:
    Resources(std::filesystem::path root, TypeRegistry<DataAsset>& types);
    ~Resources() override;

    /// Indexes the asset files under the root. An asset name found twice is an error (the first
    /// one is kept).
    void Scan();

    const std::filesystem::path& Root() const { return _root; }

    /// The asset of that name, loaded on first use; null (with an error naming it) when it is
    /// missing, malformed or of an unknown type.
    DataAsset* Load(std::string_view name);

    template <typename T>
    T* Load(std::string_view name)
    {
        DataAsset* asset = Load(name);
        if (asset == nullptr)
        {
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(asset);
        if (typed == nullptr)
        {
            LogWrongType(name);
        }
        return typed;
    }

    /// Whether an asset of that name is known (loaded, in memory or on disk).
    bool Exists(std::string_view name) const;
    bool IsLoaded(std::string_view name) const;

    /// Starts an asynchronous load; it completes on a later frame.
    std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name);

    /// Registers JSON text under a name, as if it were a file (tests, generated assets).
    void AddSource(std::string name, std::string json);
    /// Adds an asset made in code; the store owns it.
    DataAsset& Add(std::unique_ptr<DataAsset> asset);

    /// Marks a loaded asset as no longer used: it is freed by the next UnloadUnusedAssets.
    void Release(std::string_view name);
    /// Frees every released asset; answers how many were freed.
    size_t UnloadUnusedAssets();

    /// Completes the asynchronous loads started before this frame. Called by the frame loop.
    void ProcessPending();

    DataAsset* ResolveAsset(std::string_view name) override { return Load(name); }

    Object* ResolveObject(std::string_view name) override;

    /// Parses an asset body `{"type": ..., "fields": {...}}` into a new, unnamed asset.
    std::unique_ptr<DataAsset> CreateFromDocument(const JsonDocument& document, const std::string& name);

private:
    void LogWrongType(std::string_view name) const;
    std::optional<JsonDocument> ReadSource(const std::string& name, std::string& error) const;

    std::filesystem::path _root;
    TypeRegistry<DataAsset>& _types;
    std::map<std::string, std::filesystem::path, std::less<>> _files;
    std::map<std::string, std::string, std::less<>> _sources;
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> _assets;
    std::set<std::string, std::less<>> _released;
    std::set<std::string, std::less<>> _loading;
    std::set<std::string, std::less<>> _failed;
    std::vector<std::shared_ptr<ResourceRequest>> _pending;
    std::vector<std::shared_ptr<ResourceRequest>> _pendingNext;
};

} // namespace Platform
