/*
 * Holds the fade and lock settings of one subtree and adds up those that apply to an object. A
 * group never pushes its values down. GroupStateOf walks from the object to the root and combines
 * them at each call.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiFields.h"
#include "platform/ui/UiSlots.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

void CanvasGroup::SetAlpha(float alpha)
{
    const float before = _alpha;
    // A non-finite alpha keeps the old value, since clamp would let NaN through.
    _alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : _alpha;
    // A branch faded out entirely is not drawn: fading in brings it back.
    if (_alpha != before && HasGameObject())
    {
        GetTransform().MarkDrawDirty();
    }
}

void CanvasGroup::Deserialize(const FieldReader& fields)
{
    ReadClamped(fields, "alpha", _alpha, 0.0f, 1.0f);
    fields.Read("interactable", _interactable);
    fields.Read("blocksRaycasts", _blocksRaycasts);
    fields.Read("ignoreParentGroups", _ignoreParentGroups);
}

GroupState GroupStateOf(const Transform& transform)
{
    GroupState state;
    for (const Transform* t = &transform; t != nullptr; t = t->Parent())
    {
        const CanvasGroup* group = CanvasGroupOf(t->GetGameObject());
        if (group == nullptr || !group->IsActiveAndEnabled())
        {
            continue;
        }
        state.alpha *= group->Alpha();
        state.interactable = state.interactable && group->Interactable();
        state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
        // This group's own values are already in, so 0.5 here under a parent of 0.2 gives 0.5, not
        // 0.1.
        if (group->IgnoreParentGroups())
        {
            break;
        }
    }
    return state;
}

} // namespace Platform::UI
