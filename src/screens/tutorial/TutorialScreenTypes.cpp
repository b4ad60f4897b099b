/*
 * Registers the tutorial component types with the engine by name, together with one UI action.
 */
#include "screens/tutorial/TutorialScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/tutorial/AutoCollectTutorialController.h"
#include "screens/tutorial/CollectTutorialController.h"
#include "screens/tutorial/GeneralImprovementsTutorialController.h"
#include "screens/tutorial/MissionsTutorialController.h"
#include "screens/tutorial/PrestigeTutorialController.h"
#include "screens/tutorial/PurchaseGeneratorTutorialController.h"
#include "screens/tutorial/StoryText.h"
#include "screens/tutorial/TutorialMask.h"
#include "screens/tutorial/TutorialView.h"
#include "screens/tutorial/UpgradeGeneratorTutorialController.h"

namespace Screens::Tutorial {

// The strings are the lookup keys: a class can be renamed without touching them, while changing a
// string cuts off data that uses the old one. `TutorialController` and `HiddenObjects` have no
// entry, as the first is abstract and the second is not a component.
void RegisterTutorialScreenTypes(Platform::Engine& engine)
{
    auto& types = engine.ComponentTypes();
    types.Register<TutorialView>("TutorialView");
    types.Register<TutorialMask>("TutorialMask");
    types.Register<StoryText>("StoryText");
    // Makes `StoryText::Next` reachable by name from UI actions, a second way in beside the direct
    // call `TutorialView` makes on an overlay tap.
    Platform::UI::Bindings::Register<StoryText>("StoryText", "Next", &StoryText::Next);
    types.Register<DisableOnStoryEnd>("DisableOnStoryEnd");
    types.Register<PurchaseGeneratorTutorialController>("PurchaseGeneratorTutorialController");
    types.Register<CollectTutorialController>("CollectTutorialController");
    types.Register<UpgradeGeneratorTutorialController>("UpgradeGeneratorTutorialController");
    types.Register<AutoCollectTutorialController>("AutoCollectTutorialController");
    types.Register<MissionsTutorialController>("MissionsTutorialController");
    types.Register<GeneralImprovementsTutorialController>("GeneralImprovementsTutorialController");
    types.Register<PrestigeTutorialController>("PrestigeTutorialController");
}

} // namespace Screens::Tutorial
