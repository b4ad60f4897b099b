#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

class Object;
class DataAsset;

/// Resolves names met while reading: assets by name, and objects of the same scene or template
/// by their object name.
class IReferenceResolver
{
public:
    virtual ~IReferenceResolver() = default;
    virtual DataAsset* ResolveAsset(std::string_view name) = 0;
    virtual Object* ResolveObject(std::string_view name) = 0;
};

/// Typed, logged reads of untrusted JSON. A missing field keeps the caller's value; a field of
/// the wrong type or out of range logs an error naming the context and keeps the caller's value.
/// Readers are cheap views: they point into a document that must outlive them.
class FieldReader final
{
public:
    FieldReader() = default;
    FieldReader(const nlohmann::json* node, std::string context, IReferenceResolver* resolver = nullptr);

    const std::string& Context() const { return _context; }

    /// The same node, read with another resolver.
    FieldReader WithResolver(IReferenceResolver* resolver) const { return FieldReader(_node, _context, resolver); }

    IReferenceResolver* Resolver() const { return _resolver; }

    bool IsValid() const { return _node != nullptr; }

    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsBool() const;
    bool Has(std::string_view key) const;
    /// Number of elements of an array, or of members of an object.
    size_t Size() const;

    bool Read(std::string_view key, bool& out) const;
    bool Read(std::string_view key, int& out) const;
    bool Read(std::string_view key, int64_t& out) const;
    bool Read(std::string_view key, float& out) const;
    bool Read(std::string_view key, double& out) const;
    bool Read(std::string_view key, std::string& out) const;
    bool Read(std::string_view key, std::vector<double>& out) const;
    bool Read(std::string_view key, std::vector<float>& out) const;
    bool Read(std::string_view key, std::vector<int>& out) const;
    bool Read(std::string_view key, std::vector<std::string>& out) const;

    /// Reads an enumeration stored as its integer value.
    template <typename E>
    bool ReadEnum(std::string_view key, E& out) const
    {
        int value = static_cast<int>(out);
        if (!Read(key, value))
        {
            return false;
        }
        out = static_cast<E>(value);
        return true;
    }

    /// The node's own value.
    std::optional<bool> AsBool() const;
    std::optional<int64_t> AsInt() const;
    std::optional<double> AsDouble() const;
    std::optional<std::string> AsString() const;

    /// A member; an invalid reader when it is missing.
    FieldReader Child(std::string_view key) const;
    /// An array element; an invalid reader when out of range.
    FieldReader At(size_t index) const;
    /// The elements of an array (empty for anything else).
    std::vector<FieldReader> Items() const;
    /// The elements of the array member `key`; an error when it is present and not an array.
    std::vector<FieldReader> Items(std::string_view key) const;
    /// The members of an object, in document order.
    std::vector<std::pair<std::string, FieldReader>> Members() const;

    /// The node as compact JSON text ("null" when invalid).
    std::string Dump() const;

    /// Reads an asset reference stored as the asset's name. Missing: keeps `out`. Unknown name or
    /// wrong type: error, `out` is null.
    template <typename T>
    bool ReadAsset(std::string_view key, T*& out) const
    {
        DataAsset* asset = nullptr;
        if (!ReadAssetBase(key, asset))
        {
            return false;
        }
        out = asset == nullptr ? nullptr : dynamic_cast<T*>(asset);
        if (asset != nullptr && out == nullptr)
        {
            LogTypeMismatch(key);
            return false;
        }
        return out != nullptr;
    }

    /// Reads an array of asset names; unknown names and wrong types are logged and skipped.
    template <typename T>
    bool ReadAssetList(std::string_view key, std::vector<T*>& out) const
    {
        std::vector<DataAsset*> assets;
        if (!ReadAssetListBase(key, assets))
        {
            return false;
        }
        out.clear();
        for (DataAsset* asset : assets)
        {
            T* typed = dynamic_cast<T*>(asset);
            if (typed == nullptr)
            {
                LogTypeMismatch(key);
                continue;
            }
            out.push_back(typed);
        }
        return true;
    }

    /// Reads a reference to an object of the same scene or template, stored as its name.
    template <typename T>
    bool ReadObject(std::string_view key, T*& out) const
    {
        Object* object = nullptr;
        if (!ReadObjectBase(key, object))
        {
            return false;
        }
        out = dynamic_cast<T*>(object);
        return out != nullptr;
    }

    /// Logs an error about this reader's context.
    void Error(std::string_view message) const;

private:
    bool ReadAssetBase(std::string_view key, DataAsset*& out) const;
    bool ReadAssetListBase(std::string_view key, std::vector<DataAsset*>& out) const;
    bool ReadObjectBase(std::string_view key, Object*& out) const;
    void LogTypeMismatch(std::string_view key) const;
    const nlohmann::json* Find(std::string_view key) const;

    const nlohmann::json* _node = nullptr;
    std::string _context;
    IReferenceResolver* _resolver = nullptr;
};

/// A parsed JSON document that owns its data; readers made from it point into it.
class JsonDocument final
{
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    /// Parses untrusted text. On failure answers nothing and puts the reason in `error`.
    static std::optional<JsonDocument> Parse(std::string_view text, std::string& error);
    /// Reads and parses a regular file (never blocking on a pipe). On failure answers nothing and
    /// puts the reason in `error`.
    static std::optional<JsonDocument> ParseFile(const std::string& path, std::string& error);

    /// The deepest nesting of arrays and objects in JSON text, strings skipped. Checked before
    /// parsing untrusted files whose shape is flat, so that a hostile file can make neither the
    /// parser nor the dump use memory or stack without end.
    static int NestingDepth(std::string_view text);

    FieldReader Root(std::string context, IReferenceResolver* resolver = nullptr) const;

    const nlohmann::json& Json() const { return *_json; }

private:
    std::unique_ptr<nlohmann::json> _json;
};

} // namespace Platform
