#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"

namespace Platform::Render {
class SpriteRenderer;
}

namespace Game {

class OpenedGeneratorPanel;

/// The floor's ticket office: a booth that rises out of the tank's sand, lights up and gets its
/// attendant (the location's "TicketsOfficer" model) once the generator collects by itself.
/// Fields: "_lightOnColor" (#RRGGBB[AA]), "_officeBox" (the booth's object), "_officeLight" (the
/// object of the lamp's sprite). Main thread only.
class TicketsOfficer final : public Platform::Component
{
public:
    /// How far the booth rises, in the floor's units, and how long it takes when it happens live.
    static constexpr float kRise = 0.192f;
    static constexpr double kRiseSeconds = 0.2;

    /// Called by the panel's set-up: the booth stands raised at once when the generator already
    /// collects by itself, else it rises when it starts to.
    void Init(OpenedGeneratorPanel& panel);

    bool IsOpen() const { return _open; }

    Platform::Transform* OfficeBox() const { return _officeBox.Get(); }

    Platform::Render::SpriteRenderer* OfficeLight() const { return _officeLight.Get(); }

    Platform::Render::Color LightOnColor() const { return _lightOnColor; }

    /// The attendant once it has arrived; null before.
    Platform::GameObject* Attendant() const { return _attendant.Get(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void Open();
    void CallAttendant();

    Platform::Render::Color _lightOnColor{0.8588f, 1.0f, 0.0f, 1.0f};
    Platform::ComponentRef<Platform::Transform> _officeBox;
    Platform::ComponentRef<Platform::Render::SpriteRenderer> _officeLight;
    Platform::Ref<OpenedGeneratorPanel> _openedGeneratorPanel;
    Platform::Ref<Platform::GameObject> _attendant;
    Platform::Subscription _autoCollect;
    Platform::Tween::Tween _rise;
    bool _open = false;
};

} // namespace Game
