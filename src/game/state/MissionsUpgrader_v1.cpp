/*
 * Converts the old missions record into the current one and writes it to the path the missions
 * settings give. Upgrade runs Migrate to its end and then calls back, whatever came of it. Migrate
 * leaves early when the module, the old file or a readable record is lacking, and otherwise reads,
 * converts, writes and backs up in that order. Deserialize or the setters must supply the module
 * first, or nothing is migrated.
 */
#include "game/state/MissionsUpgrader_v1.h"

#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsSaveData.h"
#include "framework/persistence/PersistenceManager.h"
#include "game/state/SaveDataV1.h"
#include "platform/io/FieldReader.h"

namespace Game::Deprecated {

MissionsUpgrader_v1::MissionsUpgrader_v1()
    : SaveFileUpgrader("MissionsUpgrader_v1")
{ }

MissionsUpgrader_v1::~MissionsUpgrader_v1() = default;

void MissionsUpgrader_v1::SetMissionsModule(Engagement::Missions::MissionsModule* missions)
{
    _missionsModule = missions;
}

void MissionsUpgrader_v1::Upgrade(Framework::Callback callback)
{
    Migrate();
    // Runs after an early return of Migrate too, so a skipped migration does not hold up whoever
    // waits for the callback.
    if (callback)
    {
        callback();
    }
}

void MissionsUpgrader_v1::Migrate()
{
    Engagement::Missions::MissionsModule* missions = _missionsModule.Get();
    // The settings are needed for the new file's path, the mission sets and the persistence
    // provider.
    if (missions == nullptr || missions->Settings() == nullptr)
    {
        return;
    }
    const std::filesystem::path oldFile = DataPath(kOldFile);
    const std::filesystem::path newFile = Framework::Detail::SaveFilePath(*missions, *missions->Settings());
    if (!ShouldUpgrade(oldFile, newFile))
    {
        return;
    }
    MissionsSaveData_v1 old;
    if (ReadOld(_missionsV1Provider, oldFile, old) != EOldFileRead::Read)
    {
        return;
    }
    const std::vector<Engagement::Missions::MissionsProvider*> sets = missions->Settings()->MissionsSets();
    // Without sets the count is 0, so the test below sends every index to set 1.
    const int progressiveCount = sets.empty() ? 0 : sets.front()->MissionsCount();
    // With 3 missions in the first set, index 2 gives set 0, while 3 and -1 give set 1.
    const auto setIndexOf = [progressiveCount](int32_t index) {
        return index >= 0 && index < progressiveCount ? 0 : 1;
    };

    Engagement::Missions::MissionsSaveData record;
    record.currentMissionsSetIndex = setIndexOf(old.currentProgressiveMissionIndex);
    if (record.currentMissionsSetIndex == 0)
    {
        // The old index is carried over only when it lies inside set 0; otherwise this field keeps
        // its default.
        record.currentSetMissionsIndices = std::vector<int32_t>{old.currentProgressiveMissionIndex};
    }
    // An absent old list leaves the new field at its default, while an empty one is stored as an
    // empty list.
    if (old.currentMissions)
    {
        std::vector<Engagement::Missions::MissionData> current;
        for (const MissionData_v1& mission : *old.currentMissions)
        {
            Engagement::Missions::MissionData data;
            data.key = mission.key;
            data.setIndex = setIndexOf(mission.index);
            data.completeValue = mission.completeValue;
            data.progress = mission.progress;
            data.cycled = mission.cycled;
            data.viewed = mission.viewed;
            current.push_back(std::move(data));
        }
        record.currentMissions = std::move(current);
    }
    // The old file is moved only after the write succeeds, because ShouldUpgrade needs it under
    // its own name to try again.
    if (WriteNew(missions->Settings()->PersistenceProvider(), record, newFile))
    {
        MoveToBackup(oldFile);
    }
}

void MissionsUpgrader_v1::Deserialize(const Platform::FieldReader& fields)
{
    SaveFileUpgrader::Deserialize(fields);
    ReadProvider(fields, "_missionsV1Provider", _missionsV1Provider);
    Engagement::Missions::MissionsModule* missions = nullptr;
    if (fields.Has("_missionsModule") && fields.ReadAsset("_missionsModule", missions))
    {
        _missionsModule = missions;
    }
}

} // namespace Game::Deprecated
