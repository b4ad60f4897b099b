/*
 * Keeps clouds crossing the sky from left to right. `Init` paints the camera background, scatters
 * the first clouds and books the next one; from then on each `SpawnCloud` launches a cloud from
 * the pool at the left edge and books its successor. `SetCamera` has to come before `Init`, which
 * uses both the camera and the height range.
 */
#include "game/scene/street/CloudsManager.h"

#include "economy/prestige/Location.h"
#include "economy/prestige/PrestigeLocationsManager.h"
#include "economy/prestige/PrestigeLocationsModule.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace Game {

using Framework::RandomHelper;

namespace {
// Null when the module, its manager or the location is absent; callers test for it and fall back.
const Economy::Prestige::Location* CurrentLocation(Economy::Prestige::PrestigeLocationsModule* module)
{
    if (module == nullptr || module->Manager() == nullptr)
    {
        return nullptr;
    }
    return module->Manager()->CurrentLocation();
}

Platform::Render::Color ToRender(const Economy::Color& c)
{
    return {c.r, c.g, c.b, c.a};
}
} // namespace

void CloudsManager::Deserialize(const Platform::FieldReader& fields)
{
    WorldObjectPool<Cloud>::Deserialize(fields);
    Economy::Prestige::PrestigeLocationsModule* module = nullptr;
    if (fields.ReadAsset("_prestigeLocationsModule", module))
    {
        _prestigeLocationsModule = module;
    }
    fields.Read("_startClouds", _startClouds);
    // Both limits go through locals so that `SetSpawnDelays` checks them as a pair.
    float min = _cloudsSpawnDelayMin;
    float max = _cloudsSpawnDelayMax;
    fields.Read("_cloudsSpawnDelayMin", min);
    fields.Read("_cloudsSpawnDelayMax", max);
    SetSpawnDelays(min, max);
    if (_startClouds < 0 || _startClouds > 100)
    {
        fields.Error("_startClouds out of range");
        _startClouds = std::clamp(_startClouds, 0, 100);
    }
}

// Keeps 0.1 <= min <= max, so the random range is never reversed: (5, 2) becomes (5, 5). A minimum
// that is not finite becomes 10, and such a maximum takes the value of the minimum.
void CloudsManager::SetSpawnDelays(float min, float max)
{
    // A zero or negative wait would make a cloud every frame.
    _cloudsSpawnDelayMin = std::isfinite(min) ? std::max(min, 0.1f) : 10.0f;
    _cloudsSpawnDelayMax = std::isfinite(max) ? std::max(max, _cloudsSpawnDelayMin) : _cloudsSpawnDelayMin;
}

void CloudsManager::SetCamera(float minPosition, float maxPosition, Platform::Render::Camera* camera)
{
    _cameraMin = minPosition;
    _cameraMax = std::max(minPosition, maxPosition);
    _camera = camera;
}

// `Cloud::Init` asks for this at launch; without a location the clouds are white.
Platform::Render::Color CloudsManager::CloudsColor() const
{
    const auto* location = CurrentLocation(_prestigeLocationsModule);
    return location != nullptr ? ToRender(location->CloudsColor()) : Platform::Render::Color::White();
}

float CloudsManager::RandomHeight() const
{
    // Both ends are raised by one unit: a camera range of -2 to 8 gives heights from -1 to 9.
    return RandomHelper::Range(_cameraMin + 1.0f, _cameraMax + 1.0f);
}

void CloudsManager::Init()
{
    if (auto* camera = _camera.Get())
    {
        if (const auto* location = CurrentLocation(_prestigeLocationsModule))
        {
            camera->SetBackgroundColor(ToRender(location->SkyColor()));
        }
    }
    // Places one cloud fewer than `_startClouds`: 5 gives 4, while 0 and 1 give none.
    for (int i = 0; i < _startClouds - 1; i++)
    {
        // A start further right shortens the drift's duration in proportion, so these clouds move
        // at the same speed as those from the left edge.
        const float x = RandomHelper::Range(kLeftX, kStartMaxX);
        if (Cloud* cloud = PickFromPoolAndSetInWorld(nullptr, {x, RandomHeight(), kDepth}, true))
        {
            cloud->Init(*this, kRightX);
        }
    }
    ScheduleNext(RandomHelper::Range(_cloudsSpawnDelayMin, _cloudsSpawnDelayMax));
}

void CloudsManager::ScheduleNext(double delay)
{
    Platform::Scheduler& scheduler = Platform::Engine::Current().GetScheduler();
    // At most one spawn is pending; a second `Init` would otherwise leave two chains running side
    // by side.
    scheduler.Cancel(_next);
    _next = scheduler.Delay(
        delay, [this]() { SpawnCloud(); }, this);
}

void CloudsManager::SpawnCloud()
{
    Cloud* cloud = PickFromPoolAndSetInWorld(nullptr, {kLeftX, RandomHeight(), kDepth}, true);
    if (cloud == nullptr)
    {
        // The pool gave no cloud. Booking a retry keeps the chain alive, because nothing else
        // would call `SpawnCloud` again.
        ScheduleNext(kRetryDelay);
        return;
    }
    cloud->Init(*this, kRightX);
    ScheduleNext(RandomHelper::Range(_cloudsSpawnDelayMin, _cloudsSpawnDelayMax));
}

void CloudsManager::OnDestroy()
{
    WorldObjectPool<Cloud>::OnDestroy();
    if (Platform::Engine::HasCurrent())
    {
        // The pending call would run `SpawnCloud` on a destroyed manager.
        Platform::Engine::Current().GetScheduler().Cancel(_next);
    }
}

} // namespace Game
