#pragma once

#include "framework/update/Singleton.h"
#include "platform/core/Event.h"

#include <deque>
#include <memory>

namespace Toolkit {

class IEffectable;

/// Plays effects strictly one after another: an effect added while another plays waits for the
/// ones before it to raise their end. One per scene. An effect whose object is destroyed before
/// its turn is skipped, and one destroyed while it plays hands the turn on, so a closed panel
/// never leaves the queue stuck or calls into freed memory. Main thread only.
class EffectsManager final : public Framework::Singleton<EffectsManager>
{
public:
    EffectsManager();

    /// Plays `effect` at once when nothing plays, else queues it at the end.
    void AddEffect(IEffectable& effect);

    IEffectable* CurrentEffect() const { return _currentEffect ? _currentEffect->effect : nullptr; }

    size_t QueuedCount() const { return _effectsQueue.size(); }

protected:
    void Update() override;

private:
    struct Entry
    {
        IEffectable* effect = nullptr;
        /// Set when the effect is an engine object: tells whether it still lives.
        std::weak_ptr<const void> life;
        bool tracked = false;

        bool Alive() const { return !tracked || !life.expired(); }
    };

    static Entry MakeEntry(IEffectable& effect);
    void PlayEffect(const Entry& entry);
    void EffectEnded(IEffectable& effect);
    void PlayNextEffect();

    std::deque<Entry> _effectsQueue;
    std::unique_ptr<Entry> _currentEffect;
    Platform::Subscription _endSubscription;
};

} // namespace Toolkit
