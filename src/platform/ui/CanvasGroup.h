#pragma once

#include "platform/scene/Component.h"

namespace Platform {
class Transform;
}

namespace Platform::UI {

/// Fades and locks a whole subtree. Fields: "alpha" (multiplies every graphic below),
/// "interactable" (false disables every control below), "blocksRaycasts" (false lets touches
/// pass through everything below), "ignoreParentGroups".
class CanvasGroup final : public Component
{
public:
    CanvasGroup() { ClaimSlot(EComponentSlot::CanvasGroup); }

    float Alpha() const { return _alpha; }

    void SetAlpha(float alpha);

    bool Interactable() const { return _interactable; }

    void SetInteractable(bool interactable) { _interactable = interactable; }

    bool BlocksRaycasts() const { return _blocksRaycasts; }

    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    bool IgnoreParentGroups() const { return _ignoreParentGroups; }

    void Deserialize(const FieldReader& fields) override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

/// What the groups at and above an object add up to.
struct GroupState
{
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

GroupState GroupStateOf(const Transform& transform);

} // namespace Platform::UI
