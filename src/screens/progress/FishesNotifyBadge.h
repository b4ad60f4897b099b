#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"

namespace Screens::Progress {

/// The notify dot of a button that leads to the fishes tab (the menu button, the tab's own
/// button): shown while the tab's buttons work and improvements are affordable that were not
/// when the tab last closed. Field: "_badge" (the dot's object). Main thread only.
class FishesNotifyBadge final : public Platform::Component
{
public:
    void Refresh();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Attach();

    Platform::ObjectRef _badge;
    int _tries = 0;
    Platform::ScheduleHandle _retry;
    Platform::Subscription _enableChange;
    Platform::Subscription _affordableChange;
    Platform::Subscription _hide;
};

} // namespace Screens::Progress
