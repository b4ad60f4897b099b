#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace Screens::Progress {

/// One prestige of a location on the map: a shell once made, an empty socket before. Fields:
/// "_unlockedImage", "_lockedImage" (objects). Main thread only.
class PrestigeCounter final : public Platform::Component
{
public:
    static constexpr double kShowDuration = 0.3;
    static constexpr double kUnlockGrowDuration = 0.8;
    static constexpr double kUnlockSettleDuration = 0.05;

    void Initialize(bool isUnlocked);

    bool IsUnlocked() const;

    /// The socket pops in from nothing; the tween is handed back to be delayed or joined.
    Platform::Tween::Tween Show();

    /// The socket swells and turns into a shell; `onComplete` runs once at the end (at once
    /// without images).
    void Unlock(std::function<void()> onComplete);

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::ObjectRef _unlockedImage;
    Platform::ObjectRef _lockedImage;
    Platform::Tween::Sequence _unlock;
};

} // namespace Screens::Progress
