/*
 * Holds one current effect and a queue, and starts the next when the current one raises its end.
 * An end from a different effect is ignored. Update polls for a destroyed effect, since that one
 * may never raise its end.
 */
#include "toolkit/effects/EffectsManager.h"

#include "toolkit/easing/EasingAnimation.h"

namespace Toolkit {

EffectsManager::EffectsManager()
{
    WantUpdates(Platform::kUpdateEveryFrame);
}

EffectsManager::Entry EffectsManager::MakeEntry(IEffectable& effect)
{
    Entry entry;
    entry.effect = &effect;
    if (const auto* object = dynamic_cast<const Platform::Object*>(&effect))
    {
        entry.life = object->LifeToken();
        entry.tracked = true;
    }
    return entry;
}

void EffectsManager::AddEffect(IEffectable& effect)
{
    Entry entry = MakeEntry(effect);
    if (_currentEffect)
    {
        _effectsQueue.push_back(std::move(entry));
        return;
    }
    PlayEffect(entry);
}

void EffectsManager::PlayEffect(const Entry& entry)
{
    _currentEffect = std::make_unique<Entry>(entry);
    IEffectable& effect = *entry.effect;
    // Set up before Play, as is the current entry, so that an effect ending inside its own Play is
    // still heard and matched.
    _endSubscription = effect.OnEnd().Subscribe([this](IEffectable& ended) { EffectEnded(ended); });
    effect.Play();
}

void EffectsManager::EffectEnded(IEffectable& effect)
{
    if (!_currentEffect || _currentEffect->effect != &effect)
    {
        return;
    }
    _endSubscription.Reset();
    PlayNextEffect();
}

void EffectsManager::PlayNextEffect()
{
    _currentEffect.reset();
    while (!_effectsQueue.empty())
    {
        // Copied out because pop_front destroys the queued element.
        Entry next = _effectsQueue.front();
        _effectsQueue.pop_front();
        if (next.Alive())
        {
            PlayEffect(next);
            return;
        }
    }
}

void EffectsManager::Update()
{
    if (_currentEffect && !_currentEffect->Alive())
    {
        _endSubscription.Reset();
        PlayNextEffect();
    }
}

} // namespace Toolkit
