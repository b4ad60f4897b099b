/*
 * Gives the parts common to drawn things: the colour and touch fields, and the root-space
 * rectangle, which is empty without a rectangle transform.
 */
#include "platform/ui/Graphic.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiFields.h"

namespace Platform::UI {

Rect Graphic::RectInRoot() const
{
    if (const auto* rect = GetTransform().AsRect())
    {
        return rect->RectInRoot();
    }
    return {};
}

void Graphic::Deserialize(const FieldReader& fields)
{
    ReadColor(fields, "color", _color);
    fields.Read("raycastTarget", _raycastTarget);
}

} // namespace Platform::UI
