/*
 * Shows one of two images, locked or unlocked, and animates the change from one to the other. The
 * active flag of the unlocked image is the only record of the state: Initialize writes it and
 * IsUnlocked reads it back. During Unlock the state therefore flips in the middle of the sequence,
 * after the swell, and not when the call is made.
 */
#include "screens/progress/PrestigeCounter.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"

namespace Screens::Progress {

void PrestigeCounter::Initialize(bool isUnlocked)
{
    if (Platform::GameObject* unlocked = _unlockedImage.Get())
    {
        unlocked->SetActive(isUnlocked);
    }
    if (Platform::GameObject* locked = _lockedImage.Get())
    {
        locked->SetActive(!isUnlocked);
    }
}

bool PrestigeCounter::IsUnlocked() const
{
    const Platform::GameObject* unlocked = _unlockedImage.Get();
    // Without an unlocked image the answer is false, even after Initialize(true).
    return unlocked != nullptr && unlocked->ActiveSelf();
}

Platform::Tween::Tween PrestigeCounter::Show()
{
    Platform::GameObject* locked = _lockedImage.Get();
    if (locked == nullptr)
    {
        return {};
    }
    // The scale is zeroed right away, so the socket stays unseen if the caller delays the returned
    // tween.
    locked->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    Platform::Tween::Tween grow = Platform::Tween::DoScale(locked->GetTransform(), 1.0f, kShowDuration);
    grow.SetEase(Platform::Tween::EEase::OutBack);
    return grow;
}

void PrestigeCounter::Unlock(std::function<void()> onComplete)
{
    Platform::GameObject* locked = _lockedImage.Get();
    Platform::GameObject* unlocked = _unlockedImage.Get();
    if (locked == nullptr || unlocked == nullptr)
    {
        // With either image missing there is nothing to animate: the state is set and the callback
        // runs before this call returns.
        Initialize(true);
        if (onComplete)
        {
            onComplete();
        }
        return;
    }
    // A sequence still running from an earlier call is dropped first, so that two do not scale the
    // same images.
    _unlock.Kill();
    _unlock = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _unlock.Append(Platform::Tween::DoScale(locked->GetTransform(), 2.0f, kUnlockGrowDuration));
    // The swap happens while the socket is at scale 2, and the shell takes over at that same size,
    // so the change shows no jump. The shell then settles to 1 in 0.05 * 2 = 0.1 seconds.
    _unlock.AppendCallback([this]() {
        if (Platform::GameObject* shell = _unlockedImage.Get())
        {
            shell->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
        }
        Initialize(true);
    });
    Platform::Tween::Tween settle =
        Platform::Tween::DoScale(unlocked->GetTransform(), 1.0f, kUnlockSettleDuration * 2.0);
    settle.SetEase(Platform::Tween::EEase::OutBack);
    _unlock.Append(settle);
    _unlock.AppendCallback([onComplete = std::move(onComplete)]() {
        if (onComplete)
        {
            onComplete();
        }
    });
}

void PrestigeCounter::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _unlockedImage.Read(fields, "_unlockedImage");
    _lockedImage.Read(fields, "_lockedImage");
}

} // namespace Screens::Progress
