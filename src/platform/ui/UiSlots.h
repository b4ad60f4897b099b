#pragma once

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"

namespace Platform::UI {

// The interface's components of an object, through its slots: what the walks over the tree ask
// of every node, without searching the component list.

inline Canvas* CanvasOf(const GameObject& object)
{
    return static_cast<Canvas*>(object.SlotComponent(EComponentSlot::Canvas));
}

inline Graphic* GraphicOf(const GameObject& object)
{
    return static_cast<Graphic*>(object.SlotComponent(EComponentSlot::Graphic));
}

inline LayoutGroup* LayoutGroupOf(const GameObject& object)
{
    return static_cast<LayoutGroup*>(object.SlotComponent(EComponentSlot::LayoutGroup));
}

inline LayoutElement* LayoutElementOf(const GameObject& object)
{
    return static_cast<LayoutElement*>(object.SlotComponent(EComponentSlot::LayoutElement));
}

inline CanvasGroup* CanvasGroupOf(const GameObject& object)
{
    return static_cast<CanvasGroup*>(object.SlotComponent(EComponentSlot::CanvasGroup));
}

inline RectMask* RectMaskOf(const GameObject& object)
{
    return static_cast<RectMask*>(object.SlotComponent(EComponentSlot::RectMask));
}

} // namespace Platform::UI
