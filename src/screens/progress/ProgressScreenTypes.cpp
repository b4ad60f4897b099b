#include "screens/progress/ProgressScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/progress/BasicFishPanel.h"
#include "screens/progress/FishesNotifyBadge.h"
#include "screens/progress/FishesScreen.h"
#include "screens/progress/FishesView.h"
#include "screens/progress/GlobalInfoPanel.h"
#include "screens/progress/SpecialImprovementPanel.h"
#include "screens/progress/SpecialImprovementsScreen.h"

namespace Screens::Progress {

void RegisterProgressScreenTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    auto& bindings = engine.GetUi().GetBindings();
    components.Register<FishesView>("FishesView");
    components.Register<FishesScreen>("FishesScreen");
    bindings.Register<FishesScreen>("FishesScreen", "ImproveAll", &FishesScreen::ImproveAll);
    components.Register<BasicFishPanel>("BasicFishPanel");
    bindings.Register<BasicFishPanel>("BasicFishPanel", "Purchase", &BasicFishPanel::Purchase);
    bindings.Register<BasicFishPanel>("BasicFishPanel", "ShowFishInfo", &BasicFishPanel::ShowFishInfo);
    components.Register<FishesNotifyBadge>("FishesNotifyBadge");
    components.Register<SpecialImprovementsScreen>("SpecialImprovementsScreen");
    bindings.Register<SpecialImprovementsScreen>(
        "SpecialImprovementsScreen", "OnScrollRectMove", &SpecialImprovementsScreen::OnScrollRectMove);
    components.Register<SpecialImprovementPanel>("SpecialImprovementPanel");
    bindings.Register<SpecialImprovementPanel>("SpecialImprovementPanel", "Upgrade", &SpecialImprovementPanel::Upgrade);
    components.Register<GlobalInfoPanel>("GlobalInfoPanel");
    bindings.Register<GlobalInfoPanel>(
        "GlobalInfoPanel", "ShowMostProfitableInfo", &GlobalInfoPanel::ShowMostProfitableInfo);
    bindings.Register<GlobalInfoPanel>(
        "GlobalInfoPanel", "ShowLessProfitableInfo", &GlobalInfoPanel::ShowLessProfitableInfo);
}

} // namespace Screens::Progress
