#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Economy::Generators {
class GeneratorsModule;
}

namespace Game {

/// The arrow that shoots up the HUD when every floor reaches a level milestone (a tower-wide
/// income or speed bonus): it starts at the foot of the screen, rises to the top in 0.5 s and
/// fades out on the way. Fields: "_generatorsModule" (asset), "_arrowImage" (object, kept
/// inactive between runs). Main thread only.
class GlobalLevelMultiplierEffect final : public Toolkit::UiBehaviour
{
public:
    static constexpr float kStartHeight = -230.0f;
    static constexpr float kEndHeight = 2150.0f;
    static constexpr double kDuration = 0.5;

    /// Plays the arrow from the start (a run under way starts again).
    void Play();

    bool IsPlaying() const { return _motion.IsActive(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe();

    Platform::Ref<Economy::Generators::GeneratorsModule> _generatorsModule;
    Platform::ComponentRef<Platform::UI::Image> _arrowImage;
    Platform::Tween::Sequence _motion;
    Platform::Subscription _initialized;
    Platform::Subscription _powerChange;
    Platform::Subscription _rateChange;
};

} // namespace Game
