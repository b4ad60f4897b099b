#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Platform::UI {
class ScrollView;
}

namespace Toolkit {

/// Scrolls the vertical scroll view on its object down and up on its own, for ever: from the
/// top, two seconds down and two seconds back along a sine ease-in-out.
class ScrollAutoMove final : public Platform::Component
{
protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Ref<Platform::UI::ScrollView> _scrollRect;
    Platform::Tween::Sequence _loop;
};

} // namespace Toolkit
