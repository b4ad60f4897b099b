/*
 * Converts special improvements between their settings and a serialised record. Outward,
 * `FromSettings` copies the models into entries, and `Write` or `ToJson` emits them. Inward,
 * `Read` checks and rebuilds the entries, and accepts the list only as a whole. Reading fills
 * these configuration objects alone; it does not touch the models or settings.
 */
#include "economy/specialimprovements/SpecialImprovementsConfig.h"

#include "economy/specialimprovements/SpecialImprovementModel.h"
#include "economy/specialimprovements/SpecialImprovementsSettings.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Economy::SpecialImprovements {

namespace {
/// A building-block record must be null or an object whose "type" is a string and whose
/// "data" is a string or an object.
template <typename TRecord>
bool ReadRecordMember(const Platform::FieldReader& fields, std::string_view key, TRecord& out)
{
    // A missing or null member is a success that leaves `out` as it was. The caller resets its
    // entry beforehand, so `out` then holds the default record.
    const Platform::FieldReader member = fields.Child(key);
    if (!member.IsValid() || member.IsNull())
    {
        return true;
    }
    if (!member.IsObject())
    {
        member.Error("'" + std::string(key) + "' should be a record object");
        return false;
    }
    const Platform::FieldReader type = member.Child("type");
    const Platform::FieldReader data = member.Child("data");
    // A missing or null "type" or "data" passes; only a value of the wrong kind is refused, for
    // example a number as "type".
    if ((type.IsValid() && !type.IsString() && !type.IsNull())
        || (data.IsValid() && !data.IsString() && !data.IsObject() && !data.IsNull()))
    {
        member.Error("'" + std::string(key) + "' should hold a \"type\" string and a \"data\" string or object");
        return false;
    }
    // `TRecord::Read` returns the record itself, not a success flag, so the shape has to be
    // checked before this call.
    out = TRecord::Read(member);
    return true;
}
} // namespace

SpecialImprovementModelConfig SpecialImprovementModelConfig::FromModel(const SpecialImprovementModel& model)
{
    SpecialImprovementModelConfig config;
    config.key = model.Key();
    config.mechanicConfig = Framework::ActionConfig::FromModel(model.Mechanic().get());
    config.costEquationConfig = Framework::EquationConfig::FromModel(model.UpgradeCost().get());
    config.maxLevel = model.MaxLevel();
    return config;
}

bool SpecialImprovementModelConfig::Read(const Platform::FieldReader& fields)
{
    *this = SpecialImprovementModelConfig{};
    if (!fields.IsObject())
    {
        fields.Error("a special improvement entry should be an object");
        return false;
    }
    bool ok = true;
    // An absent key keeps the default, while one that is present but unreadable fails the entry.
    // Reading goes on after a failure so that problems in later members are reported too.
    if (fields.Has("key") && !fields.Read("key", key))
    {
        ok = false;
    }
    // The call stands left of `&& ok` so that it still runs when `ok` is already false; swapping
    // the operands would skip the member.
    ok = ReadRecordMember(fields, "mechanicConfig", mechanicConfig) && ok;
    ok = ReadRecordMember(fields, "costEquationConfig", costEquationConfig) && ok;
    if (fields.Has("maxLevel") && !fields.Read("maxLevel", maxLevel))
    {
        ok = false;
    }
    // Stricter than the model, which turns a negative maximum into 0: here -1 rejects the entry,
    // and through it the whole list.
    if (maxLevel < 0)
    {
        fields.Error("a maximum level below 0 is not accepted");
        ok = false;
    }
    return ok;
}

void SpecialImprovementModelConfig::Write(Platform::FieldWriter& out) const
{
    out.Write("key", key);
    // The record is written to its own writer first, so its "type" and "data" nest under the
    // member's key instead of mixing with the entry's fields.
    Platform::FieldWriter mechanic;
    mechanicConfig.Write(mechanic);
    out.Write("mechanicConfig", mechanic);
    Platform::FieldWriter cost;
    costEquationConfig.Write(cost);
    out.Write("costEquationConfig", cost);
    out.Write("maxLevel", maxLevel);
}

SpecialImprovementsConfig SpecialImprovementsConfig::FromSettings(const SpecialImprovementsSettings& settings)
{
    SpecialImprovementsConfig config;
    // Entries keep the settings' order, which is also the order that an action's `ImproveIndex`
    // counts in.
    for (const SpecialImprovementModel* model : settings.SpecialImprovements())
    {
        config.modelConfigs.push_back(SpecialImprovementModelConfig::FromModel(*model));
    }
    return config;
}

bool SpecialImprovementsConfig::Read(const Platform::FieldReader& fields)
{
    // Cleared before any check, so a failed read cannot leave entries from an earlier one.
    modelConfigs.clear();
    const Platform::FieldReader list = fields.Child("modelConfigs");
    if (!fields.IsObject() || !list.IsArray())
    {
        fields.Error("the special improvements record has no \"modelConfigs\" list");
        return false;
    }
    for (const Platform::FieldReader& item : list.Items())
    {
        SpecialImprovementModelConfig entry;
        // One bad entry drops those already read: if the second of three fails, the list ends
        // empty and the result is false. An empty array, by contrast, is a valid list and returns
        // true.
        if (!entry.Read(item))
        {
            modelConfigs.clear();
            return false;
        }
        modelConfigs.push_back(std::move(entry));
    }
    return true;
}

void SpecialImprovementsConfig::Write(Platform::FieldWriter& out) const
{
    // Collected first because the list is written as a single member; an empty configuration still
    // writes "modelConfigs", which `Read` requires.
    std::vector<Platform::FieldWriter> entries;
    entries.reserve(modelConfigs.size());
    for (const SpecialImprovementModelConfig& entry : modelConfigs)
    {
        Platform::FieldWriter writer;
        entry.Write(writer);
        entries.push_back(std::move(writer));
    }
    out.Write("modelConfigs", entries);
}

std::string SpecialImprovementsConfig::ToJson() const
{
    // Uses the same `Write` as nested output, so the text has the layout that `Read` expects.
    Platform::FieldWriter out;
    Write(out);
    return out.Dump();
}

} // namespace Economy::SpecialImprovements
