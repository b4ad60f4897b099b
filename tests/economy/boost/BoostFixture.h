#pragma once

#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/boost/TemporaryBoostPersistenceManager.h"
#include "economy/boost/TemporaryBoostSaveData.h"
#include "economy/boost/TemporaryBoostsSettings.h"
#include "economy/generators/GeneratorsFixture.h"
#include "framework/timers/TimeHelper.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace Testing {

/// The tower of GeneratorsFixture with the boost module "TemporaryBoost" listed after it, saved
/// as "TemporaryBoost_2.gd". One floor by default: level 1, 2 coins every 2 s, collected by
/// itself. Tests change `boostSettings` (raw JSON per field) before `Start`.
class BoostFixture : public GeneratorsFixture
{
public:
    BoostFixture()
    {
        floors = {{"Floor1", 2.0f, 1.0, 1.0f, 10.0, 1.5f, true}};
        conditionsMet = true;
        boostSettings = {
            {"_persistenceProvider", R"("TidemoorPersistenceProvider")"},
            {"_versionName", R"("2")"},
            {"_powerMultiplier", "2"},
        };
    }

    /// Sets up and initialises economy, tower and boost through one modules manager and runs
    /// until it has loaded. `onSetUp` runs once the tower is set up, before anything initialises.
    void Start()
    {
        AddTower();
        auto& resources = t.Engine().GetResources();
        std::string boostFields;
        for (const auto& [key, value] : boostSettings)
        {
            boostFields += (boostFields.empty() ? "\"" : ", \"") + key + "\": " + value;
        }
        resources.AddSource(
            "TemporaryBoostsSettings", R"({"type": "TemporaryBoostsSettings", "fields": {)" + boostFields + "}}");
        resources.AddSource("TemporaryBoost", R"({"type": "TemporaryBoostModule", "fields": {
            "_settings": "TemporaryBoostsSettings", "_generators": "Generators"}})");
        boost = resources.Load<Economy::Boost::TemporaryBoostModule>("TemporaryBoost");
        LoadModules({economy, module, boost});
        if (!Floor(0).IsOwned())
        {
            Floor(0).SetLevel(1);
        }
    }

    Economy::Boost::TemporaryBoostController& Boost() { return *boost->Controller(); }

    std::filesystem::path BoostFile() const { return t.DataDir() / "TemporaryBoost_2.gd"; }

    /// The boost record on disk; a new record when there is none.
    Economy::Boost::TemporaryBoostSaveData ReadBoostFile() const
    {
        std::ifstream file(BoostFile(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Economy::Boost::TemporaryBoostSaveData data;
        Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data);
        return data;
    }

    void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    /// A boost record whose end lies `secondsFromNow` after the wall clock's now.
    void WriteBoostEnd(double secondsFromNow)
    {
        WriteFile(
            BoostFile(),
            Framework::MsgPackEncode(
                Economy::Boost::TemporaryBoostSaveData(Framework::TimeHelper::GetTimestamp() + secondsFromNow)));
    }

    /// Copies every save file of one data folder into another: the same player's files seen by
    /// a new start of the game.
    static void CopySaves(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        for (const auto& entry : std::filesystem::directory_iterator(from))
        {
            if (entry.is_regular_file())
            {
                std::filesystem::copy_file(
                    entry.path(), to / entry.path().filename(), std::filesystem::copy_options::overwrite_existing);
            }
        }
    }

    std::map<std::string, std::string> boostSettings;
    Economy::Boost::TemporaryBoostModule* boost = nullptr;
};

} // namespace Testing
