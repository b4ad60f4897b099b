/*
 * Turns JSON text into a tree and reads typed fields from it, logging values that do not fit
 * instead of throwing. A JsonDocument owns the tree; Root hands out a FieldReader that only points
 * into it, so the document must outlive its readers. Keyed lookups go through Find, which also
 * marks the node in the record that a tracked reader shares with the readers made from it.
 * UnreadKeys later compares that record with the tree. Names of assets and objects go to an
 * IReferenceResolver, and each reader carries its path as context for the log lines.
 */
#include "platform/io/FieldReader.h"

#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "FieldReader";

// Names the JSON type for a message, such as "string" or "null". Every kind of number is just
// "number".
std::string Describe(const nlohmann::json& value)
{
    return std::string(value.type_name());
}
} // namespace

/// The nodes read through a tracked reader and the readers made from it.
struct FieldReader::ReadRecord
{
    // Nodes are known by their address, so an entry means something only while the tree stays in
    // place and unchanged.
    std::unordered_set<const nlohmann::json*> read;
};

// Makes an untracked reader. Neither the node nor the resolver is owned, and both may be null: a
// null node stands for a missing value, a null resolver makes reads of asset and object names fail
// with an error.
FieldReader::FieldReader(const nlohmann::json* node, std::string context, IReferenceResolver* resolver)
    : _node(node)
    , _context(std::move(context))
    , _resolver(resolver)
{ }

// Joins an existing record, so marks made by the new reader show up for all readers that share it.
FieldReader::FieldReader(
    const nlohmann::json* node, std::string context, IReferenceResolver* resolver, std::shared_ptr<ReadRecord> record)
    : _node(node)
    , _context(std::move(context))
    , _resolver(resolver)
    , _record(std::move(record))
{ }

// Keeps the node, the context and the record; what is read through the copy still counts for the
// reader it came from.
FieldReader FieldReader::WithResolver(IReferenceResolver* resolver) const
{
    return FieldReader(_node, _context, resolver, _record);
}

// Starts an empty record. Reads made earlier, or through this untouched original, are not in it;
// only the returned reader and those derived from it add to it.
FieldReader FieldReader::Tracked() const
{
    return FieldReader(_node, _context, _resolver, std::make_shared<ReadRecord>());
}

// Const, because the record is shared state behind a pointer and not part of the reader's own
// value. Without a record it does nothing, which keeps untracked reads cheap.
void FieldReader::Mark(const nlohmann::json* node) const
{
    if (_record != nullptr && node != nullptr)
    {
        _record->read.insert(node);
    }
}

// Marks this node alone, not its members. For an object with no marked member that is enough,
// since UnreadKeys then takes it as read whole.
void FieldReader::MarkRead() const
{
    Mark(_node);
}

namespace {
// Looks at direct members only. This tells an object that was read field by field from one that
// was taken as a whole.
bool AnyMemberRead(const nlohmann::json& node, const std::unordered_set<const nlohmann::json*>& read)
{
    for (auto it = node.begin(); it != node.end(); ++it)
    {
        if (read.contains(&it.value()))
        {
            return true;
        }
    }
    return false;
}

void CollectUnread(
    const nlohmann::json& node, const std::string& path, const std::unordered_set<const nlohmann::json*>& read,
    std::vector<std::string>& out);

// Looks inside a value that is itself marked. An object is searched only if one of its members was
// read; otherwise its members would all be reported although somebody took the object whole. Array
// elements are searched without asking whether the element was marked, so an element nobody
// fetched is not reported.
void CollectUnreadBelow(
    const nlohmann::json& value, const std::string& path, const std::unordered_set<const nlohmann::json*>& read,
    std::vector<std::string>& out)
{
    if (value.is_object())
    {
        if (AnyMemberRead(value, read))
        {
            CollectUnread(value, path, read, out);
        }
    }
    else if (value.is_array())
    {
        for (size_t i = 0; i < value.size(); i++)
        {
            CollectUnreadBelow(value[i], path + "[" + std::to_string(i) + "]", read, out);
        }
    }
}

// Reports an unread member once and does not go below it. With {"a":1,"b":{"c":2,"d":3}} and a, b
// and c read, the result is "b.d"; with only a read, it is "b" alone.
void CollectUnread(
    const nlohmann::json& node, const std::string& path, const std::unordered_set<const nlohmann::json*>& read,
    std::vector<std::string>& out)
{
    for (auto it = node.begin(); it != node.end(); ++it)
    {
        const std::string member = path.empty() ? it.key() : path + "." + it.key();
        if (!read.contains(&it.value()))
        {
            out.push_back(member);
            continue;
        }
        CollectUnreadBelow(it.value(), member, read, out);
    }
}
} // namespace

// Empty has two meanings: everything was read, or there is nothing to compare (an untracked
// reader, or a node that is no object).
std::vector<std::string> FieldReader::UnreadKeys() const
{
    std::vector<std::string> unread;
    if (_record == nullptr || _node == nullptr || !_node->is_object())
    {
        return unread;
    }
    CollectUnread(*_node, "", _record->read, unread);
    return unread;
}

// True for a missing value as well as for an explicit JSON null; use Has on the parent to tell
// them apart.
bool FieldReader::IsNull() const
{
    return _node == nullptr || _node->is_null();
}

bool FieldReader::IsObject() const
{
    return _node != nullptr && _node->is_object();
}

bool FieldReader::IsArray() const
{
    return _node != nullptr && _node->is_array();
}

bool FieldReader::IsString() const
{
    return _node != nullptr && _node->is_string();
}

bool FieldReader::IsNumber() const
{
    return _node != nullptr && _node->is_number();
}

bool FieldReader::IsBool() const
{
    return _node != nullptr && _node->is_boolean();
}

// Checks the type first because the library's own size() answers 1 for a string or a number, which
// would look like a list of one.
size_t FieldReader::Size() const
{
    if (_node == nullptr || !(_node->is_array() || _node->is_object()))
    {
        return 0;
    }
    return _node->size();
}

// The common way in for keyed reads: a found member is marked even if its type later proves wrong,
// so a bad field is reported as an error and not also as unread. The pointer is valid as long as
// the tree is.
const nlohmann::json* FieldReader::Find(std::string_view key) const
{
    if (_node == nullptr || !_node->is_object())
    {
        return nullptr;
    }
    auto it = _node->find(key);
    if (it == _node->end())
    {
        return nullptr;
    }
    Mark(&*it);
    return &*it;
}

bool FieldReader::Has(std::string_view key) const
{
    // Asking does not count as reading: a field only asked about is still reported unread.
    return _node != nullptr && _node->is_object() && _node->contains(key);
}

void FieldReader::Error(std::string_view message) const
{
    LogLine(ELogLevel::Error, kLogClass, _context + ": " + std::string(message));
}

void FieldReader::LogTypeMismatch(std::string_view key) const
{
    Error("field '" + std::string(key) + "' names an asset of the wrong type");
}

// The pattern of the keyed scalar reads: a missing field answers false silently, a wrong type
// (null included) answers false with an error, and in both cases `out` keeps its value, so callers
// can preset a default.
bool FieldReader::Read(std::string_view key, bool& out) const
{
    const auto* value = Find(key);
    if (value == nullptr)
    {
        return false;
    }
    if (!value->is_boolean())
    {
        Error("field '" + std::string(key) + "' should be a boolean, not " + Describe(*value));
        return false;
    }
    out = value->get<bool>();
    return true;
}

namespace {
// Shared by the integer reads and ReadEnum. It accepts integers in the range of TInt and also
// floats with no fraction: 2.0 reads as 2, while 2.5 is an error.
template <typename TInt>
bool ReadInteger(const FieldReader& reader, const nlohmann::json* value, std::string_view key, TInt& out)
{
    if (value == nullptr)
    {
        return false;
    }
    if (value->is_number_integer())
    {
        // The unsigned case needs its own test: a value above the int64_t maximum would turn
        // negative if fetched as int64_t and could slip through the range check. For an int,
        // 3000000000 is rejected here because it exceeds 2147483647.
        if (value->is_number_unsigned())
        {
            auto v = value->get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<TInt>::max()))
            {
                reader.Error("field '" + std::string(key) + "' is out of range");
                return false;
            }
            out = static_cast<TInt>(v);
            return true;
        }
        // Only signed values get here, such as -5, so both ends of the range have to be checked.
        auto v = value->get<int64_t>();
        if (v < static_cast<int64_t>(std::numeric_limits<TInt>::min())
            || v > static_cast<int64_t>(std::numeric_limits<TInt>::max()))
        {
            reader.Error("field '" + std::string(key) + "' is out of range");
            return false;
        }
        out = static_cast<TInt>(v);
        return true;
    }
    if (value->is_number_float())
    {
        double v = value->get<double>();
        // The range is tested before the cast, since casting a double that does not fit is
        // undefined. NaN fails the first comparison because it never equals itself.
        if (std::floor(v) == v && v >= static_cast<double>(std::numeric_limits<TInt>::min())
            && v <= static_cast<double>(std::numeric_limits<TInt>::max()))
        {
            out = static_cast<TInt>(v);
            return true;
        }
    }
    reader.Error("field '" + std::string(key) + "' should be an integer, not " + Describe(*value));
    return false;
}
} // namespace

bool FieldReader::Read(std::string_view key, int& out) const
{
    return ReadInteger(*this, Find(key), key, out);
}

bool FieldReader::Read(std::string_view key, int64_t& out) const
{
    return ReadInteger(*this, Find(key), key, out);
}

// Integers are accepted too and converted, so 3 reads as 3.0.
bool FieldReader::Read(std::string_view key, double& out) const
{
    const auto* value = Find(key);
    if (value == nullptr)
    {
        return false;
    }
    if (!value->is_number())
    {
        Error("field '" + std::string(key) + "' should be a number, not " + Describe(*value));
        return false;
    }
    double v = value->get<double>();
    if (!std::isfinite(v))
    {
        Error("field '" + std::string(key) + "' is not a finite number");
        return false;
    }
    out = v;
    return true;
}

// Reads as a double first, so the type and finiteness errors come from there. The magnitude is
// then checked before narrowing: 1e300 is a finite double but does not fit a float, and is
// reported as out of range.
bool FieldReader::Read(std::string_view key, float& out) const
{
    double v = out;
    if (!Read(key, v))
    {
        return false;
    }
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        Error("field '" + std::string(key) + "' is out of range");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool FieldReader::Read(std::string_view key, std::string& out) const
{
    const auto* value = Find(key);
    if (value == nullptr)
    {
        return false;
    }
    if (!value->is_string())
    {
        Error("field '" + std::string(key) + "' should be a string, not " + Describe(*value));
        return false;
    }
    out = value->get<std::string>();
    return true;
}

namespace {
// All or nothing: elements are gathered in a local list and moved to `out` only when each one
// fits. [1, 2, "x"] read as integers logs a bad element at 2 and leaves `out` as it was; an empty
// array succeeds and empties it.
template <typename T>
bool ReadList(const FieldReader& reader, std::string_view key, std::vector<T>& out)
{
    // Asked first so that a missing field stays silent; Child would give a null reader, which the
    // array check below would report as an error.
    if (!reader.Has(key))
    {
        return false;
    }
    FieldReader list = reader.Child(key);
    if (!list.IsArray())
    {
        reader.Error("field '" + std::string(key) + "' should be an array");
        return false;
    }
    std::vector<T> values;
    values.reserve(list.Size());
    for (size_t i = 0; i < list.Size(); i++)
    {
        FieldReader item = list.At(i);
        T value{};
        bool ok = false;
        if constexpr (std::is_same_v<T, std::string>)
        {
            auto s = item.AsString();
            ok = s.has_value();
            if (ok)
            {
                value = *s;
            }
        }
        else if constexpr (std::is_floating_point_v<T>)
        {
            auto d = item.AsDouble();
            ok = d.has_value() && std::isfinite(*d)
                && std::fabs(*d) <= static_cast<double>(std::numeric_limits<T>::max());
            if (ok)
            {
                value = static_cast<T>(*d);
            }
        }
        else
        {
            auto n = item.AsInt();
            // AsInt answers 64 bits, so the value must be checked against the element type before
            // it is narrowed.
            ok = n.has_value() && *n >= std::numeric_limits<T>::min() && *n <= std::numeric_limits<T>::max();
            if (ok)
            {
                value = static_cast<T>(*n);
            }
        }
        if (!ok)
        {
            reader.Error("field '" + std::string(key) + "' has a bad element at " + std::to_string(i));
            return false;
        }
        values.push_back(std::move(value));
    }
    out = std::move(values);
    return true;
}
} // namespace

bool FieldReader::Read(std::string_view key, std::vector<double>& out) const
{
    return ReadList(*this, key, out);
}

bool FieldReader::Read(std::string_view key, std::vector<float>& out) const
{
    return ReadList(*this, key, out);
}

bool FieldReader::Read(std::string_view key, std::vector<int>& out) const
{
    return ReadList(*this, key, out);
}

bool FieldReader::Read(std::string_view key, std::vector<std::string>& out) const
{
    return ReadList(*this, key, out);
}

// The As... methods read this reader's own node and log nothing; an empty result covers both a
// missing value and a wrong type, and the caller decides whether that is an error.
std::optional<bool> FieldReader::AsBool() const
{
    if (_node == nullptr || !_node->is_boolean())
    {
        return std::nullopt;
    }
    return _node->get<bool>();
}

std::optional<int64_t> FieldReader::AsInt() const
{
    if (_node == nullptr || !_node->is_number_integer())
    {
        if (_node != nullptr && _node->is_number_float())
        {
            double v = _node->get<double>();
            // The largest int64_t is about 9.22e18, so a whole number below 9.0e18 in magnitude is
            // certain to fit the cast. Larger floats give no value.
            if (std::floor(v) == v && std::fabs(v) < 9.0e18)
            {
                return static_cast<int64_t>(v);
            }
        }
        return std::nullopt;
    }
    // Values above the int64_t maximum are refused here because the conversion below would wrap
    // them to negative numbers.
    if (_node->is_number_unsigned() && _node->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    {
        return std::nullopt;
    }
    return _node->get<int64_t>();
}

std::optional<double> FieldReader::AsDouble() const
{
    if (_node == nullptr || !_node->is_number())
    {
        return std::nullopt;
    }
    double v = _node->get<double>();
    if (!std::isfinite(v))
    {
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> FieldReader::AsString() const
{
    if (_node == nullptr || !_node->is_string())
    {
        return std::nullopt;
    }
    return _node->get<std::string>();
}

// A missing key gives a reader with a null node, not a failure, so calls can be chained; the
// context still grows, as from "door" to "door.lock", and errors can name the full path.
FieldReader FieldReader::Child(std::string_view key) const
{
    return FieldReader(Find(key), _context + "." + std::string(key), _resolver, _record);
}

// An index past the end, or a node that is no array, gives a null reader that keeps the context of
// the array without an index.
FieldReader FieldReader::At(size_t index) const
{
    if (_node == nullptr || !_node->is_array() || index >= _node->size())
    {
        return FieldReader(nullptr, _context, _resolver, _record);
    }
    const nlohmann::json* element = &(*_node)[index];
    Mark(element);
    return FieldReader(element, _context + "[" + std::to_string(index) + "]", _resolver, _record);
}

// Goes through At so that each element is marked and gets its index in the context. Anything but
// an array gives an empty list, silently.
std::vector<FieldReader> FieldReader::Items() const
{
    std::vector<FieldReader> items;
    if (_node == nullptr || !_node->is_array())
    {
        return items;
    }
    items.reserve(_node->size());
    for (size_t i = 0; i < _node->size(); i++)
    {
        items.push_back(At(i));
    }
    return items;
}

std::vector<FieldReader> FieldReader::Items(std::string_view key) const
{
    FieldReader child = Child(key);
    // A missing field and an explicit null both count as an empty list; only a value of another
    // type is an error.
    if (child.IsValid() && !child.IsArray() && !child.IsNull())
    {
        Error("field '" + std::string(key) + "' should be an array");
        return {};
    }
    return child.Items();
}

// Marks each member, since the caller receives them all. The order is that of the library's object
// type, sorted by key and not as written in the text.
std::vector<std::pair<std::string, FieldReader>> FieldReader::Members() const
{
    std::vector<std::pair<std::string, FieldReader>> members;
    if (_node == nullptr || !_node->is_object())
    {
        return members;
    }
    for (auto it = _node->begin(); it != _node->end(); ++it)
    {
        Mark(&it.value());
        members.emplace_back(it.key(), FieldReader(&it.value(), _context + "." + it.key(), _resolver, _record));
    }
    return members;
}

// Gives the text on one line. Invalid UTF-8 is replaced, because the library's default would throw
// on it.
std::string FieldReader::Dump() const
{
    if (_node == nullptr)
    {
        return "null";
    }
    // Whoever asks for the text reads all of it.
    if (_record != nullptr && _node->is_structured())
    {
        // The direct members are enough: an object further down with no marked member counts as
        // read whole in UnreadKeys.
        for (const auto& member : *_node)
        {
            Mark(&member);
        }
    }
    return _node->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Three outcomes: a missing field leaves `out` alone and answers false, an explicit null clears it
// and answers true, and a value that cannot be resolved clears it, logs and answers false.
bool FieldReader::ReadAssetBase(std::string_view key, DataAsset*& out) const
{
    const auto* value = Find(key);
    if (value == nullptr)
    {
        return false;
    }
    if (value->is_null())
    {
        out = nullptr;
        return true;
    }
    if (!value->is_string())
    {
        Error("field '" + std::string(key) + "' should name an asset");
        out = nullptr;
        return false;
    }
    if (_resolver == nullptr)
    {
        Error("field '" + std::string(key) + "' names an asset, but nothing resolves asset names here");
        out = nullptr;
        return false;
    }
    out = _resolver->ResolveAsset(value->get<std::string>());
    if (out == nullptr)
    {
        Error("field '" + std::string(key) + "' names the unknown asset '" + value->get<std::string>() + "'");
        return false;
    }
    return true;
}

// Unlike ReadList, this skips bad or unknown elements with an error and keeps the rest, still
// answering true. Positions in `out` can therefore differ from those in the array: if the second
// of three names is unknown, the third lands at index 1.
bool FieldReader::ReadAssetListBase(std::string_view key, std::vector<DataAsset*>& out) const
{
    const auto* value = Find(key);
    if (value == nullptr)
    {
        return false;
    }
    if (!value->is_array())
    {
        Error("field '" + std::string(key) + "' should be an array of asset names");
        return false;
    }
    // Cleared only once the value is known to be an array, so a missing or mistyped field leaves
    // the old list in place.
    out.clear();
    for (size_t i = 0; i < value->size(); i++)
    {
        const auto& item = (*value)[i];
        if (!item.is_string() || _resolver == nullptr)
        {
            Error("field '" + std::string(key) + "' has a bad element at " + std::to_string(i));
            continue;
        }
        DataAsset* asset = _resolver->ResolveAsset(item.get<std::string>());
        if (asset == nullptr)
        {
            Error("field '" + std::string(key) + "' names the unknown asset '" + item.get<std::string>() + "'");
            continue;
        }
        out.push_back(asset);
    }
    return true;
}

// Looks the name up at once and passes the object to `bind`, which is not called for an unknown
// name. What `bind` answers is the rest of an error sentence, or empty when it accepted the
// object.
void IReferenceResolver::BindObject(
    std::string_view name, std::string_view context, std::string field, std::function<std::string(Object*)> bind)
{
    Object* object = ResolveObject(name);
    if (object == nullptr)
    {
        LogLine(
            ELogLevel::Error,
            kLogClass,
            std::string(context) + ": field '" + field + "' names the unknown object '" + std::string(name) + "'");
        return;
    }
    if (std::string lack = bind(object); !lack.empty())
    {
        LogLine(
            ELogLevel::Error,
            kLogClass,
            std::string(context) + ": field '" + field + "': object '" + std::string(name) + "' " + lack);
    }
}

// Answers whether a reference was handed on, not whether the object was found or accepted; those
// failures are logged by the resolver.
bool FieldReader::BindValue(
    const nlohmann::json* value, std::string field, std::function<std::string(Object*)> bind) const
{
    if (value == nullptr)
    {
        return false;
    }
    if (value->is_null())
    {
        // An explicit null clears the reference, so `bind` has to cope with a null object. Its
        // answer is ignored here.
        bind(nullptr);
        return true;
    }
    if (!value->is_string())
    {
        Error("field '" + field + "' should name an object, not " + Describe(*value));
        return false;
    }
    if (_resolver == nullptr)
    {
        Error("field '" + field + "' names an object, but nothing resolves object names here");
        return false;
    }
    _resolver->BindObject(value->get<std::string>(), _context, std::move(field), std::move(bind));
    return true;
}

bool FieldReader::BindObject(std::string_view key, std::function<std::string(Object*)> bind) const
{
    return BindValue(Find(key), std::string(key), std::move(bind));
}

// An index out of range is silent, like a missing key.
bool FieldReader::BindObject(size_t index, std::function<std::string(Object*)> bind) const
{
    if (_node == nullptr || !_node->is_array() || index >= _node->size())
    {
        return false;
    }
    const nlohmann::json* element = &(*_node)[index];
    Mark(element);
    // Takes the field name from the end of the context for the message: with context
    // "door.targets" and index 2 the field is called "targets[2]". A context without a dot is used
    // whole.
    const std::string& path = _context;
    const auto dot = path.rfind('.');
    const std::string key = dot == std::string::npos ? path : path.substr(dot + 1);
    return BindValue(element, key + "[" + std::to_string(index) + "]", std::move(bind));
}

// Stores the position of the name in `names`, so their order must match the numbers the caller
// expects. With "Low" and "High", the string "High", 1 and 1.0 all give 1, while 2 and "high" are
// errors that list the choices. Names must match exactly, and `out` changes only on success.
bool FieldReader::ReadEnum(std::string_view key, int& out, std::initializer_list<std::string_view> names) const
{
    const auto* value = Find(key);
    if (value == nullptr)
    {
        return false;
    }
    const int count = static_cast<int>(names.size());
    if (value->is_string())
    {
        const std::string& name = value->get_ref<const std::string&>();
        int index = 0;
        for (std::string_view choice : names)
        {
            if (choice == name)
            {
                out = index;
                return true;
            }
            index++;
        }
    }
    else if (int number = 0; value->is_number() && ReadInteger(*this, value, key, number))
    {
        if (number >= 0 && number < count)
        {
            out = number;
            return true;
        }
    }
    std::string choices;
    for (std::string_view choice : names)
    {
        choices += (choices.empty() ? "" : ", ") + std::string(choice);
    }
    // The offending value is quoted as it stands, with invalid UTF-8 replaced so that reporting a
    // bad string cannot throw.
    Error(
        "field '" + std::string(key) + "' should be one of " + choices + " (or 0 to " + std::to_string(count - 1)
        + "), not " + value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return false;
}

// The tree lives on the heap, so moving the document does not move its nodes, and readers that
// point into it stay valid.
JsonDocument::JsonDocument()
    : _json(std::make_unique<nlohmann::json>())
{ }

JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

// Counts brackets in the raw text without parsing it, so the depth can be known before a tree is
// built. Brackets inside strings do not count: {"a":[1,"]["]} gives 2.
int JsonDocument::NestingDepth(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text)
    {
        if (inString)
        {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string, and in a pair of backslashes the second does not escape what follows.
            if (escaped)
            {
                escaped = false;
            }
            else if (c == '\\')
            {
                escaped = true;
            }
            else if (c == '"')
            {
                inString = false;
            }
            continue;
        }
        if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            deepest = std::max(deepest, ++depth);
        }
        else if (c == ']' || c == '}')
        {
            depth--;
        }
    }
    return deepest;
}

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::string& error)
{
    JsonDocument document;
    // No exceptions: an invalid document comes back as a discarded value.
    *document._json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document._json->is_discarded())
    {
        error = "not valid JSON";
        return std::nullopt;
    }
    return document;
}

// Reads the whole file, at most 64 MiB, following symbolic links. Each failure leaves a message in
// `error` that names the path.
std::optional<JsonDocument> JsonDocument::ParseFile(const std::string& path, std::string& error)
{
    constexpr uintmax_t kMaxSize = 64ULL * 1024 * 1024;
    std::vector<uint8_t> bytes;
    switch (AtomicFile::Read(path, kMaxSize, bytes, error, AtomicFile::ELinks::Follow))
    {
        case AtomicFile::EReadResult::Missing:
            // AtomicFile::Read leaves `error` unset for a missing file, unlike for a failed read,
            // so the message is made here.
            error = "cannot open " + path;
            return std::nullopt;
        case AtomicFile::EReadResult::Failed:
            return std::nullopt;
        case AtomicFile::EReadResult::Read:
            break;
    }
    const std::string text(bytes.begin(), bytes.end());
    auto document = Parse(text, error);
    if (!document)
    {
        // Puts the path before the message from Parse, giving "<path> is not valid JSON".
        error = path + " is " + error;
    }
    return document;
}

// Makes a deep copy, so later changes to `json` do not reach the document or its readers.
JsonDocument JsonDocument::FromJson(const nlohmann::json& json)
{
    JsonDocument document;
    *document._json = json;
    return document;
}

// The reader starts untracked; call Tracked on it before reading if UnreadKeys is wanted.
// `context` becomes the start of the path in each error.
FieldReader JsonDocument::Root(std::string context, IReferenceResolver* resolver) const
{
    return FieldReader(_json.get(), std::move(context), resolver);
}

} // namespace Platform
