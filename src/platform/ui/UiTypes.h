#pragma once

#include "platform/core/TypeRegistry.h"

namespace Platform {
class Component;
}

namespace Platform::UI {

/// Registers the interface's components under their template names ("Canvas", "Image",
/// "Label", "Button", "Slider", "ScrollView", "CanvasGroup", "RectMask", "VerticalLayoutGroup",
/// "HorizontalLayoutGroup", "LayoutElement", "EventTrigger", "LocalizedText").
void RegisterUiTypes(TypeRegistry<Component>& components);

} // namespace Platform::UI
