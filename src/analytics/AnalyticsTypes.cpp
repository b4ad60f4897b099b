#include "analytics/AnalyticsTypes.h"

#include "analytics/AnalyticsControllers.h"
#include "analytics/AnalyticsManager.h"
#include "platform/app/Engine.h"

namespace Analytics {

void RegisterAnalyticsTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    components.Register<AnalyticsManager>("AnalyticsManager");
    components.Register<DailyRewardAnalyticsController>("DailyRewardAnalyticsController");
    components.Register<EventGameEnterAnalyticsController>("EventGameEnterAnalyticsController");
    components.Register<FtueAnalyticsController>("FtueAnalyticsController");
    components.Register<GeneralPurchaseAnalyticsController>("GeneralPurchaseAnalyticsController");
    components.Register<LevelAnalyticsController>("LevelAnalyticsController");
    components.Register<LuckyWheelSpinAnalyticsController>("LuckyWheelSpinAnalyticsController");
    components.Register<MissionsAnalyticsController>("MissionsAnalyticsController");
    components.Register<SpecialEventAnalyticsController>("SpecialEventAnalyticsController");
    components.Register<VirtualCurrencyAnalyticsController>("VirtualCurrencyAnalyticsController");
}

} // namespace Analytics
