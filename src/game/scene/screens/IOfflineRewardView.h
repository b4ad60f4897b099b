#pragma once

#include "platform/core/Event.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Game {

/// The offline-earnings popup's view as the tower and the popups that open by themselves see it:
/// while `WillBeShow()` is true a popup is on its way, and whatever would open by itself waits for
/// `OnPopupHidden` first. Main thread only.
class IOfflineRewardView : public Toolkit::SerializedUiBehaviour
{
public:
    /// True from an earning that calls for the popup until the popup has shown.
    virtual bool WillBeShow() const = 0;

    /// Raised each time the offline-earnings popup has hidden.
    virtual Platform::Sink<> OnPopupHidden() = 0;

    /// The view of the running scene, or null when the scene has none.
    static IOfflineRewardView* Current() { return s_current; }

protected:
    void Awake() override { s_current = this; }

    void OnDestroy() override
    {
        if (s_current == this)
        {
            s_current = nullptr;
        }
    }

private:
    static inline IOfflineRewardView* s_current = nullptr;
};

} // namespace Game
