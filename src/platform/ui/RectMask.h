#pragma once

#include "platform/scene/Component.h"

namespace Platform::UI {

/// Clips what lies below its object to its rectangle, in drawing and in touches. Fields:
/// "padding" [left, bottom, right, top] (canvas units taken off the clip).
class RectMask final : public Component
{
public:
    RectMask() { ClaimSlot(EComponentSlot::RectMask); }

    void Deserialize(const FieldReader& fields) override;

    float PaddingLeft() const { return _padding[0]; }

    float PaddingBottom() const { return _padding[1]; }

    float PaddingRight() const { return _padding[2]; }

    float PaddingTop() const { return _padding[3]; }

private:
    float _padding[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Platform::UI
