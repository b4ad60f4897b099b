#include "screens/specialevent/SpecialEventScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/specialevent/SpecialEventMissionsPreview.h"
#include "screens/specialevent/SpecialEventPopups.h"

namespace Screens::SpecialEvent {

void RegisterSpecialEventScreenTypes(Platform::Engine& engine)
{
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
}

} // namespace Screens::SpecialEvent
