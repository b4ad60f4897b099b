/*
 * Fits a row into its room by scaling it evenly in x and y. Refit takes the unscaled width from
 * ContentWidth, so the scale it sets does not feed back into the next measurement and repeated
 * calls settle on the same result. FittedRowItem triggers it through the parent; a child without
 * that component is counted, but its showing or hiding does not cause a refit.
 */
#include "game/scene/hud/FittedRow.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

namespace Game {

void FittedRow::Start()
{
    Refit();
}

float FittedRow::ContentWidth() const
{
    const Platform::GameObject& row = GetGameObject();
    const auto* layout = row.GetComponent<Platform::UI::LayoutGroup>();
    float width = 0.0f;
    int shown = 0;
    for (const Platform::Transform* child : GetTransform().Children())
    {
        const Platform::GameObject& link = child->GetGameObject();
        // The link's own active flag decides, not whether its parents are active.
        if (!link.IsAlive() || !link.ActiveSelf())
        {
            continue;
        }
        const auto* element = link.GetComponent<Platform::UI::LayoutElement>();
        if (element != nullptr && element->IgnoreLayout())
        {
            continue;
        }
        const Platform::RectTransform* rect = child->AsRect();
        float linkWidth = rect != nullptr ? rect->SizeDelta().x : 0.0f;
        // A preferred width of zero or more replaces the rectangle's width; a negative one leaves
        // it in use.
        if (element != nullptr && element->PreferredWidth() >= 0.0f)
        {
            linkWidth = element->PreferredWidth();
        }
        width += linkWidth;
        shown++;
    }
    if (layout != nullptr)
    {
        // Three links of 100 with spacing 10 and padding 5 on each side give 300 + 20 + 10 = 330.
        // With no link shown, the max keeps the number of gaps at 0 instead of -1.
        width += layout->Spacing() * static_cast<float>(std::max(0, shown - 1));
        width += layout->GetPadding().left + layout->GetPadding().right;
    }
    return width;
}

void FittedRow::Refit()
{
    const float width = ContentWidth();
    float scale = _maxScale;
    // An empty row would divide by zero, and a room of zero or less means no limit; both take the
    // largest scale.
    if (width > 0.0f && _maxWidth > 0.0f)
    {
        // With a room of 300 and a largest scale of 1, a content of 400 gives 0.75, while 200
        // gives 1.5 and is held at 1.
        scale = std::min(_maxScale, _maxWidth / width);
    }
    const Platform::Vector3 current = GetTransform().LocalScale();
    if (current.x != scale || current.y != scale)
    {
        GetTransform().SetLocalScale({scale, scale, current.z});
    }
}

void FittedRow::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_maxWidth", _maxWidth);
    fields.Read("_maxScale", _maxScale);
}

void FittedRowItem::OnEnable()
{
    TellRow();
}

void FittedRowItem::OnDisable()
{
    TellRow();
}

void FittedRowItem::TellRow() const
{
    const Platform::Transform* parent = GetTransform().Parent();
    // Nothing to fit while the row itself is going (the scene is being taken down).
    if (parent == nullptr || !parent->GetGameObject().IsAlive())
    {
        return;
    }
    // Only the direct parent is asked, so an item nested deeper does not reach the row.
    if (auto* row = parent->GetGameObject().GetComponent<FittedRow>())
    {
        row->Refit();
    }
}

} // namespace Game
