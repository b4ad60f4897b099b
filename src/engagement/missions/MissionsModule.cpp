#include "engagement/missions/MissionsModule.h"

#include "platform/io/FieldReader.h"

namespace Engagement::Missions {

void MissionsProvider::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    fields.Read("_missions", _missions);
}

std::vector<MissionsProvider*> MissionsSettings::MissionsSets() const
{
    std::vector<MissionsProvider*> sets;
    for (const auto& set : _missionsSets)
    {
        if (set.Get() != nullptr)
        {
            sets.push_back(set.Get());
        }
    }
    return sets;
}

void MissionsSettings::SetMissionsSets(const std::vector<MissionsProvider*>& sets)
{
    _missionsSets.clear();
    for (MissionsProvider* set : sets)
    {
        _missionsSets.emplace_back(set);
    }
}

void MissionsSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::PersistenceSettings::Deserialize(fields);
    std::vector<MissionsProvider*> sets;
    if (fields.ReadAssetList("_missionsSets", sets))
    {
        SetMissionsSets(sets);
    }
}

MissionsModule::MissionsModule() = default;

MissionsModule::~MissionsModule() = default;

std::string MissionsModule::PersistenceKey() const
{
    const MissionsSettings* settings = _settings.Get();
    if (settings != nullptr && settings->OverridePersistenceKey())
    {
        return settings->PersistenceKey();
    }
    return Framework::Module::PersistenceKey();
}

void MissionsModule::RunSetup(Framework::Callback callback)
{
    if (!_controller)
    {
        _controller = std::make_unique<MissionsController>();
    }
    if (callback)
    {
        callback();
    }
}

void MissionsModule::Deserialize(const Platform::FieldReader& fields)
{
    Framework::Module::Deserialize(fields);
    MissionsSettings* settings = nullptr;
    if (fields.ReadAsset("_settings", settings))
    {
        _settings = settings;
    }
}

} // namespace Engagement::Missions
