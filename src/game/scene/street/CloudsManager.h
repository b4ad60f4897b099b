#pragma once

#include "game/scene/street/Cloud.h"
#include "platform/render/Color.h"
#include "platform/time/Scheduler.h"
#include "toolkit/pools/ObjectPool.h"

namespace Platform::Render {
class Camera;
}

namespace Economy::Prestige {
class PrestigeLocationsModule;
}

namespace Game {

/// The sky behind the tower: its colour and the clouds that drift across it, from x = -2 to 2,
/// at heights within the tower camera's range. Fields (besides the pool's): "_prestigeLocationsModule",
/// "_startClouds", "_cloudsSpawnDelayMin", "_cloudsSpawnDelayMax".
class CloudsManager final : public Toolkit::WorldObjectPool<Cloud>
{
public:
    static constexpr float kLeftX = -2.0f;
    static constexpr float kRightX = 2.0f;
    /// Clouds already in the sky at the start are placed up to here.
    static constexpr float kStartMaxX = 1.5f;
    static constexpr float kDepth = 100.0f;
    static constexpr double kRetryDelay = 1.0;

    /// The tower camera's lowest and highest heights, and the camera that shows the sky colour;
    /// set by the tower before `Init`.
    void SetCamera(float minPosition, float maxPosition, Platform::Render::Camera* camera);
    /// Colours the sky, places the starting clouds and begins sending new ones.
    void Init();

    /// The current location's cloud colour (white without a location).
    Platform::Render::Color CloudsColor() const;

    Economy::Prestige::PrestigeLocationsModule* PrestigeLocationsModule() const { return _prestigeLocationsModule; }

    void SetStartClouds(int count) { _startClouds = count; }

    void SetSpawnDelays(float min, float max);

    void SetPrestigeLocationsModule(Economy::Prestige::PrestigeLocationsModule* module)
    {
        _prestigeLocationsModule = module;
    }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    float RandomHeight() const;
    void ScheduleNext(double delay);
    void SpawnCloud();

    Economy::Prestige::PrestigeLocationsModule* _prestigeLocationsModule = nullptr;
    Platform::Ref<Platform::Render::Camera> _camera;
    float _cameraMin = 0.0f;
    float _cameraMax = 0.0f;
    int _startClouds = 0;
    float _cloudsSpawnDelayMin = 10.0f;
    float _cloudsSpawnDelayMax = 20.0f;
    Platform::ScheduleHandle _next;
};

} // namespace Game
