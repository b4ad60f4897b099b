#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/IComponentHost.h"

namespace Platform::UI {

class UiSystem;

/// What interface components ask of the engine that runs them: the interface system (canvases,
/// raycasts, the fonts of layout and drawing). The engine implements it, so the interface needs
/// nothing above it. Main thread only.
class IUiHost
{
public:
    virtual ~IUiHost() = default;
    virtual UiSystem& GetUi() = 0;
};

/// The interface host of the engine running a component's object; null when that engine has
/// none.
inline IUiHost* UiHostOf(const Component& component)
{
    return dynamic_cast<IUiHost*>(&component.Host());
}

} // namespace Platform::UI
