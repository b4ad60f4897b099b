#pragma once

#include "platform/scene/Transform.h"

#include <functional>
#include <string>

namespace Engagement::DynamicInteractiveElements {
class DynamicInteractiveElement;
}

namespace Game {

/// The reward effect of a bonus object: the amount bursts as coins from where it was tapped into
/// the currency's HUD counter, and the amount rises as a text from the object's own text effect.
/// Every piece is optional: without a counter or a text effect, `onEnd` runs at once.
class BonusElementEffects final
{
public:
    BonusElementEffects() = delete;

    /// Answers the text shown (empty when no currency is known); `onEnd` runs exactly once.
    static std::string Show(
        Engagement::DynamicInteractiveElements::DynamicInteractiveElement& element, Platform::Vector3 from,
        std::function<void()> onEnd);
};

} // namespace Game
