/*
 * Fills the component registry with the interface's component classes, pairing each class with the
 * text name under which templates refer to it. The registry belongs to the caller, and nothing is
 * kept here.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace Platform::UI {

void RegisterUiTypes(TypeRegistry<Component>& components)
{
    // The strings are what templates depend on: a class can be renamed freely while its string
    // stays, but a changed string no longer matches templates written with the old one.
    components.Register<Canvas>("Canvas");
    components.Register<Image>("Image");
    components.Register<Label>("Label");
    components.Register<Button>("Button");
    components.Register<Slider>("Slider");
    components.Register<Toggle>("Toggle");
    components.Register<ScrollView>("ScrollView");
    components.Register<CanvasGroup>("CanvasGroup");
    components.Register<RectMask>("RectMask");
    components.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    components.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    components.Register<LayoutElement>("LayoutElement");
    components.Register<EventTrigger>("EventTrigger");
    components.Register<LocalizedText>("LocalizedText");
}

} // namespace Platform::UI
