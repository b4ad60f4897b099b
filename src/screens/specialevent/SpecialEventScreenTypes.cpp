/*
 * Makes the special event's components, one asset type and their callable operations known to the
 * engine by name. Components go into the component registry, the mission panel style goes into the
 * asset registry, and operations go into the UI's binding table as a component name, an operation
 * name and a member function. A component is registered ahead of its own operations throughout.
 * The strings are plain data, so renaming a C++ class or method leaves the registered name as it
 * was.
 */
#include "screens/specialevent/SpecialEventScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/specialevent/SpecialEventIslands.h"
#include "screens/specialevent/SpecialEventMapIcon.h"
#include "screens/specialevent/SpecialEventMissionsPreview.h"
#include "screens/specialevent/SpecialEventMissionsWidget.h"
#include "screens/specialevent/SpecialEventPopups.h"
#include "screens/specialevent/SpecialEventScene.h"
#include "screens/specialevent/Wave.h"

namespace Screens::SpecialEvent {

// Works entirely through registries owned by the engine and keeps nothing itself, so the engine's
// UI must exist before the call.
void RegisterSpecialEventScreenTypes(Platform::Engine& engine)
{
    // The style is shared data rather than something attached to an object, hence the asset
    // registry and not the component one used below.
    engine.AssetTypes().Register<SpecialEventMissionPanelStyle>("SpecialEventMissionPanelStyle");
    auto& components = engine.ComponentTypes();
    auto& bindings = engine.GetUi().GetBindings();
    components.Register<SpecialEventNoticePrompt>("SpecialEventNoticePrompt");
    components.Register<SpecialEventEnterPrompt>("SpecialEventEnterPrompt");
    components.Register<SpecialEventEndPrompt>("SpecialEventEndPrompt");
    components.Register<SpecialEventNotice>("SpecialEventNotice");
    bindings.Register<SpecialEventNotice>("SpecialEventNotice", "LoadScene", &SpecialEventNotice::LoadScene);
    components.Register<SpecialEventEnter>("SpecialEventEnter");
    bindings.Register<SpecialEventEnter>("SpecialEventEnter", "GoToSpecialEvent", &SpecialEventEnter::GoToSpecialEvent);
    components.Register<SpecialEventEnd>("SpecialEventEnd");
    bindings.Register<SpecialEventEnd>("SpecialEventEnd", "TryRedeem", &SpecialEventEnd::TryRedeem);
    components.Register<SpecialEventMissionsPreview>("SpecialEventMissionsPreview");
    components.Register<SpecialEventPreviewSet>("SpecialEventPreviewSet");
    components.Register<SpecialEventMissionPanel>("SpecialEventMissionPanel");
    // The operation name TakeReward is used again by SpecialEventWelcome below; the component name
    // in front of it tells the two apart.
    bindings.Register<SpecialEventMissionPanel>(
        "SpecialEventMissionPanel", "TakeReward", &SpecialEventMissionPanel::TakeReward);
    components.Register<NavigationIcon>("NavigationIcon");
    bindings.Register<NavigationIcon>("NavigationIcon", "Tap", &NavigationIcon::Tap);
    components.Register<SpecialEventMissionsWidget>("SpecialEventMissionsWidget");
    components.Register<MissionsSetProgressPanel>("MissionsSetProgressPanel");
    components.Register<SpecialEventMissionsProgressWidget>("SpecialEventMissionsProgressWidget");
    components.Register<SpecialEventWelcomePrompt>("SpecialEventWelcomePrompt");
    components.Register<SpecialEventWelcome>("SpecialEventWelcome");
    bindings.Register<SpecialEventWelcome>("SpecialEventWelcome", "TakeReward", &SpecialEventWelcome::TakeReward);
    components.Register<SpecialEventMissions>("SpecialEventMissions");
    // One component may own several operations: MovePrevious and MoveNext are separate entries
    // under the same component name.
    bindings.Register<SpecialEventMissions>(
        "SpecialEventMissions", "MovePrevious", &SpecialEventMissions::MovePrevious);
    bindings.Register<SpecialEventMissions>("SpecialEventMissions", "MoveNext", &SpecialEventMissions::MoveNext);
    components.Register<SpecialEventMissionsFoldout>("SpecialEventMissionsFoldout");
    bindings.Register<SpecialEventMissionsFoldout>(
        "SpecialEventMissionsFoldout", "SwitchFoldout", &SpecialEventMissionsFoldout::SwitchFoldout);
    bindings.Register<SpecialEventMissionsFoldout>(
        "SpecialEventMissionsFoldout", "ShowMissions", &SpecialEventMissionsFoldout::ShowMissions);
    components.Register<SpecialEventMapIcon>("SpecialEventMapIcon");
    bindings.Register<SpecialEventMapIcon>(
        "SpecialEventMapIcon", "ShowSpecialEventEnter", &SpecialEventMapIcon::ShowSpecialEventEnter);
    // Has no operations to bind, because a wave starts and stops from its own enable and disable
    // callbacks.
    components.Register<Wave>("Wave");
    components.Register<SpecialEventIslands>("SpecialEventIslands");
    components.Register<SpecialEventIslandPanel>("SpecialEventIslandPanel");
    // Shares its operation name with SpecialEventMapIcon, yet leads to this class's own member
    // function.
    bindings.Register<SpecialEventIslandPanel>(
        "SpecialEventIslandPanel", "ShowSpecialEventEnter", &SpecialEventIslandPanel::ShowSpecialEventEnter);
    components.Register<SpecialEventExit>("SpecialEventExit");
    components.Register<SpecialEventExitView>("SpecialEventExitView");
    bindings.Register<SpecialEventExit>("SpecialEventExit", "ExitSpecialEvent", &SpecialEventExit::ExitSpecialEvent);
}

} // namespace Screens::SpecialEvent
