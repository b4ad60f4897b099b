#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace Platform {
class SceneLayout;
}

namespace Game {

/// Builds a stored object template into its scene as soon as it wakes, so that a scene can hold a
/// piece of interface kept in its own file (the HUD); the template's roots become roots of the
/// scene and go with it. Field: "_template" (the layout's
/// asset name). A missing template is logged and builds nothing. Main thread only.
class SceneTemplate final : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;

private:
    const Platform::SceneLayout* _template = nullptr;
    bool _built = false;
};

} // namespace Game
