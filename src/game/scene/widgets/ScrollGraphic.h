#pragma once

#include "framework/update/UpdateManager.h"
#include "platform/scene/Transform.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Game {

/// Scrolls the picture of the image on its object endlessly: the image's texture offset grows by
/// `_velocity` per second on each axis and wraps so that it stays within (-1, 1). Field:
/// "_velocity" ([x, y], texture units per second). Main thread only.
class ScrollGraphic final : public Toolkit::UiBehaviour, public Framework::IUpdatable
{
public:
    /// The main texture offset now.
    Platform::Vector2 TextureOffset() const { return _offset; }

    void SetVelocity(Platform::Vector2 velocity) { _velocity = velocity; }

    void OnUpdate() override;
    void Deserialize(const Platform::FieldReader& fields) override;

    /// One axis moved by `step` and wrapped into (-1, 1) in the direction of travel.
    static float Wrap(float offset, float step);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Hands the offset to the image it scrolls.
    void Show();

    Platform::Vector2 _velocity;
    Platform::Vector2 _offset;
    Platform::Ref<Framework::UpdateManager> _updateManager;
};

} // namespace Game
