#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/time/Scheduler.h"

#include <cstdint>
#include <vector>

namespace Platform::UI {
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Services::Purchases {
class DiscountController;
}

namespace Screens::Shop {

class SpecialDiscountsSkin;

/// The banner on top of the shop while a discount runs: its "OFF" percentage and the time it
/// still runs (refreshed every 0.1 s; "Deal_TimeInfo_End" in the last-chance colour once over).
/// Fields: "_timeLeftText" (may be missing), "_lastChanceColor", "_offLabelPercentParmsManager"
/// (label with the parameter "OFF"), "_offLabelPercentMode" (Custom, UseAverage, UseGreater,
/// UseSmaller), "_offLabelPercent" (the custom percentage, 50).
class SpecialDiscountShopHeader final : public Platform::Component
{
public:
    enum class EOffLabelPercentMode : int32_t
    {
        Custom = 0,
        UseAverage = 1,
        UseGreater = 2,
        UseSmaller = 3,
    };

    /// The percentage shown for the covered products' discount ratios, rounded to `step`.
    static int OffPercent(EOffLabelPercentMode mode, const std::vector<float>& ratios, int custom, int step);

    void Setup(const SpecialDiscountsSkin& skin, Services::Purchases::DiscountController* discount);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void SetTimeLeft();
    void SetLastChance();

    Game::ComponentLink<Platform::UI::Label> _timeLeftText;
    Platform::Render::Color _lastChanceColor;
    Game::ComponentLink<Platform::UI::LocalizedText> _offLabelPercentParmsManager;
    EOffLabelPercentMode _offLabelPercentMode = EOffLabelPercentMode::Custom;
    int _offLabelPercent = 50;
    Services::Purchases::DiscountController* _discount = nullptr;
    Platform::ScheduleHandle _endTimeRoutine;
};

} // namespace Screens::Shop
