#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"

#include <vector>

namespace Platform::UI {
class LocalizedText;
}

namespace Screens::Progress {

class FishesScreen;
class SpecialFishDealPanel;

/// Today's special-fish offers below the fishes tab's grid: one slot per offer (slots beyond the
/// offers hide; offers beyond the slots are not shown) and the time until the offers change.
/// Fields: "_changeTimeLeftText" (localised), "_specialFishesPanels" (the slots). Main thread
/// only.
class SpecialFishesWidget final : public Platform::Component
{
public:
    static constexpr double kRefreshInterval = 0.1;
    static constexpr const char* kNextRefreshTerm = "Deal_NextRefresh";
    static constexpr const char* kEndTerm = "Deal_TimeInfo_End";

    void Setup(FishesScreen& screen);

    FishesScreen* Screen() const { return _screen.Get(); }

    const std::vector<Platform::ComponentRef<SpecialFishDealPanel>>& Panels() const { return _specialFishesPanels; }

    /// The countdown is running.
    bool IsCounting() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    /// False once the offers have changed: the countdown then stops.
    bool RefreshTimeLeft();

    Platform::ComponentRef<Platform::UI::LocalizedText> _changeTimeLeftText;
    std::vector<Platform::ComponentRef<SpecialFishDealPanel>> _specialFishesPanels;
    Platform::Ref<FishesScreen> _screen;
    Platform::ScheduleHandle _timeLeftRoutine;
};

} // namespace Screens::Progress
