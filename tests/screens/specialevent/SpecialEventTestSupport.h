#pragma once

#include "app/GameHost.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsPersistenceManager.h"
#include "engagement/missions/MissionsSettings.h"
#include "framework/modules/ModulesManager.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing::SpecialEvents {

/// A real-time countdown of `seconds`, as the events' remote settings write one.
inline std::string Timer(double seconds)
{
    return R"({\"type\": \"com.Orvanta.VantrelFramework.CountdownTimerConfig\", \"data\": {\"useRealTime\": true, \"countdownDuration\": )"
        + std::to_string(seconds) + "}}";
}

/// Steps the game frame by frame until `done`, at most `frames` frames; whether it is done.
inline bool StepUntil(App::GameHost& host, const std::function<bool()>& done, int frames = 3000)
{
    for (int i = 0; i < frames && !done(); i++)
    {
        host.Step();
    }
    return done();
}

/// Remote settings under which the coral reef's event is open at once, for a long while.
inline void OpenTheCoralReefEvent(const std::filesystem::path& dataDir)
{
    std::ofstream(dataDir / "remote-config.json")
        << R"({"SpecialEventsSettings": "{\"useAvailableTimer\": true, \"useEndTimer\": true, \"cooldownTimerConfig\": )"
        << Timer(0) << R"(, \"availableTimerConfig\": )" << Timer(100000) << R"(, \"endTimerConfig\": )"
        << Timer(100000) << R"(, \"eventChancesConfig\": [{\"eventKey\": \"CoralReefEvent\", \"chances\": 1}]}"})";
}

/// Saves the event's missions as a player leaves them with set `setIndex` current, its mission at
/// position `index` (the model `key`) done at `value` and its reward waiting.
inline void SaveMissionWaiting(int32_t setIndex, int32_t index, const std::string& key, uint32_t value)
{
    auto* module =
        dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get("SpecialEventMissions"));
    ASSERT_TRUE(module != nullptr && module->Settings() != nullptr);
    Engagement::Missions::MissionsPersistenceManager writer(*module, *module->Settings());
    writer.Data().currentMissionsSetIndex = setIndex;
    writer.Data().currentSetMissionsIndices = std::vector<int32_t>{index};
    Engagement::Missions::MissionData waiting;
    waiting.key = key;
    waiting.setIndex = setIndex;
    waiting.completeValue = value;
    waiting.progress = value;
    writer.Data().currentMissions = std::vector<Engagement::Missions::MissionData>{waiting};
    ASSERT_TRUE(writer.Save());
}

/// The first set's last mission done and its reward waiting.
inline void SaveTheFirstSetsLastMissionWaiting()
{
    SaveMissionWaiting(0, 3, "SpecialEventMission3", 10);
}

} // namespace Testing::SpecialEvents
