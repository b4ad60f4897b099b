/*
 * Turns a record's type name and JSON text into a filled configuration record, and a record back
 * into text. The type name is looked up in one process-wide table of factories, which yields an
 * empty record and its kind; the kind is compared with the one the caller expects, and only then
 * is the text parsed and handed to the record to read. Registration has to come before reading,
 * since a name without an entry is reported as unknown. A check that fails while reading logs an
 * error with the caller's context and gives null.
 */
#include "framework/config/ConfigTypeRegistry.h"

#include "framework/config/ConfigRecord.h"
#include "framework/log/Log.h"

namespace Framework {

namespace {
constexpr std::string_view kLogClass = "ConfigTypeRegistry";

const char* KindName(EConfigKind kind)
{
    switch (kind)
    {
        case EConfigKind::Condition:
            return "condition";
        case EConfigKind::Equation:
            return "equation";
        case EConfigKind::Reward:
            return "reward";
        case EConfigKind::Action:
            return "action";
        case EConfigKind::Price:
            return "price";
        case EConfigKind::Timer:
            return "timer";
    }
    return "record";
}
} // namespace

ConfigTypeRegistry& ConfigTypeRegistry::Instance()
{
    static ConfigTypeRegistry s_registry;
    return s_registry;
}

void ConfigTypeRegistry::Register(
    std::string typeName, EConfigKind kind, std::function<std::unique_ptr<IConfigRecord>()> factory)
{
    // Assignment through operator[] means that registering a name again replaces its earlier kind
    // and factory.
    _entries[std::move(typeName)] = Entry{kind, std::move(factory)};
}

// `kind` is written only when the name is found; otherwise the caller's value is left alone.
std::unique_ptr<IConfigRecord> ConfigTypeRegistry::Create(std::string_view typeName, EConfigKind& kind) const
{
    auto it = _entries.find(typeName);
    if (it == _entries.end())
    {
        return nullptr;
    }
    kind = it->second.kind;
    return it->second.factory();
}

bool ConfigTypeRegistry::IsRegistered(std::string_view typeName) const
{
    return _entries.find(typeName) != _entries.end();
}

namespace Detail {

std::unique_ptr<IConfigRecord> ReadRecord(
    EConfigKind kind, const std::optional<std::string>& type, const std::optional<std::string>& data,
    std::string_view context)
{
    const std::string where(context);
    if (!type || type->empty())
    {
        Log::Error(kLogClass, where + ": the record has no type");
        return nullptr;
    }
    EConfigKind found = kind;
    auto record = ConfigTypeRegistry::Instance().Create(*type, found);
    if (!record)
    {
        Log::Error(kLogClass, where + ": unknown record '" + *type + "'");
        return nullptr;
    }
    // A price record named where a timer is expected stops here, before its data is parsed.
    if (found != kind)
    {
        Log::Error(
            kLogClass,
            where + ": '" + *type + "' is a " + KindName(found) + " record, not a " + KindName(kind) + " record");
        return nullptr;
    }
    if (!data || data->empty())
    {
        Log::Error(kLogClass, where + ": the record '" + *type + "' has no data");
        return nullptr;
    }
    std::string error;
    auto document = Platform::JsonDocument::Parse(*data, error);
    if (!document)
    {
        Log::Error(kLogClass, where + ": the data of '" + *type + "' is " + error);
        return nullptr;
    }
    // Context "shop" and type "X" make the reader's context "shop (X)".
    Platform::FieldReader reader = document->Root(where + " (" + *type + ")");
    // The root must be an object before the record sees it. A record that fails halfway through
    // its fields is destroyed on return, so callers never get a partly filled one.
    if (!reader.IsObject() || !record->Read(reader))
    {
        Log::Error(kLogClass, where + ": the data of '" + *type + "' is not a valid record");
        return nullptr;
    }
    return record;
}

std::string WriteRecordData(const IConfigRecord& record)
{
    Platform::FieldWriter writer;
    record.Write(writer);
    return writer.Dump();
}

} // namespace Detail

} // namespace Framework
