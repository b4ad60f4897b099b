#pragma once

#include "platform/core/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Services::CloudSave {

class CloudSaveModule;

/// One saved game in the cloud.
struct CloudSaveMeta
{
    std::string name;
    std::string description;
    /// When it was last saved, in seconds since 1970-01-01 UTC (0: unset).
    double saveTime = 0.0;
    /// Seconds of play stored with it.
    float totalTimePlayed = 0.0f;
};

/// Keeps one copy of the player's progress in a saved-games service. Every operation answers
/// exactly once through its event, on success and on failure, on the main thread.
class ICloudSaveProvider
{
public:
    virtual ~ICloudSaveProvider() = default;

    virtual Platform::Sink<bool, const std::vector<CloudSaveMeta>&> OnFetch() = 0;
    virtual Platform::Sink<bool, const CloudSaveMeta&, const std::vector<uint8_t>&> OnLoad() = 0;
    virtual Platform::Sink<bool, const CloudSaveMeta&> OnSave() = 0;
    virtual Platform::Sink<bool> OnDelete() = 0;

    /// Seconds played over all sessions.
    virtual float TotalTimePlayed() const = 0;
    virtual void Setup(CloudSaveModule& context) = 0;
    virtual void Init() = 0;
    virtual void FetchAllGames() = 0;
    virtual void LoadGame(const std::string& name) = 0;
    virtual void SaveGame(const CloudSaveMeta& game, std::vector<uint8_t> data) = 0;
    virtual void DeleteGame(const std::string& name) = 0;
    virtual void Dispose() = 0;
};

} // namespace Services::CloudSave
