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

/// Saves the event's missions as a player leaves them with the first set's last mission done
/// and its reward waiting.
inline void SaveTheFirstSetsLastMissionWaiting()
{
    auto* module =
        dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get("SpecialEventMissions"));
    ASSERT_TRUE(module != nullptr && module->Settings() != nullptr);
    Engagement::Missions::MissionsPersistenceManager writer(*module, *module->Settings());
    writer.Data().currentMissionsSetIndex = 0;
    writer.Data().currentSetMissionsIndices = std::vector<int32_t>{3};
    Engagement::Missions::MissionData waiting;
    waiting.key = "SpecialEventMission3";
    waiting.completeValue = 10;
    waiting.progress = 10;
    writer.Data().currentMissions = std::vector<Engagement::Missions::MissionData>{waiting};
    ASSERT_TRUE(writer.Save());
}

} // namespace Testing::SpecialEvents
