#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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
    /// Hands `bind` the object `name` names; `bind` answers what the object lacks (empty when it
    /// took it). An instantiation does so once every component of the instance exists, and logs
    /// a name that finds nothing or what `bind` answers with the template, the object and
    /// `field`. By default it happens at once, logged under `context`.
    virtual void BindObject(
        std::string_view name, std::string_view context, std::string field, std::function<std::string(Object*)> bind);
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
    FieldReader WithResolver(IReferenceResolver* resolver) const;

    /// The same node with a fresh record of the keys read through it and the readers made from it.
    FieldReader Tracked() const;
    /// With a record (`Tracked`): the members of this object never read, as paths below it
    /// ("_speed", "onClick[0].method"). A member read whole (a number, a list read as one, a
    /// record handed on as text) counts as read; below a member, only objects of which some
    /// member was read are searched, so a block read whole is never reported piece by piece.
    std::vector<std::string> UnreadKeys() const;
    /// Counts this node as read (for a node handed on whole).
    void MarkRead() const;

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

    /// Reads an enumeration of the values 0 to names.size() - 1, written as its name (names[i]
    /// is value i) or as its number. Anything else logs an error naming the choices and keeps `out`.
    bool ReadEnum(std::string_view key, int& out, std::initializer_list<std::string_view> names) const;

    template <typename E>
    requires std::is_enum_v<E>

    bool ReadEnum(std::string_view key, E& out, std::initializer_list<std::string_view> names) const
    {
        int value = static_cast<int>(out);
        if (!ReadEnum(key, value, names))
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

    /// Reads a reference to an object stored as its name and hands it to `bind` through the
    /// resolver (see `IReferenceResolver::BindObject`); false when the field is missing. A null
    /// value hands null at once.
    bool BindObject(std::string_view key, std::function<std::string(Object*)> bind) const;
    /// The same for an element of an array.
    bool BindObject(size_t index, std::function<std::string(Object*)> bind) const;

    /// Logs an error about this reader's context.
    void Error(std::string_view message) const;

    struct ReadRecord;

private:
    FieldReader(
        const nlohmann::json* node, std::string context, IReferenceResolver* resolver,
        std::shared_ptr<ReadRecord> record);
    bool BindValue(const nlohmann::json* value, std::string field, std::function<std::string(Object*)> bind) const;
    void Mark(const nlohmann::json* node) const;

    bool ReadAssetBase(std::string_view key, DataAsset*& out) const;
    bool ReadAssetListBase(std::string_view key, std::vector<DataAsset*>& out) const;
    void LogTypeMismatch(std::string_view key) const;
    const nlohmann::json* Find(std::string_view key) const;

    const nlohmann::json* _node = nullptr;
    std::string _context;
    IReferenceResolver* _resolver = nullptr;
    std::shared_ptr<ReadRecord> _record;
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

    /// A document holding `json` (built in code).
    static JsonDocument FromJson(const nlohmann::json& json);

    FieldReader Root(std::string context, IReferenceResolver* resolver = nullptr) const;

    const nlohmann::json& Json() const { return *_json; }

private:
    std::unique_ptr<nlohmann::json> _json;
};

} // namespace Platform
