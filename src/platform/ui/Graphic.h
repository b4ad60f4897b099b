#pragma once

#include "platform/render/Color.h"
#include "platform/render/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <optional>

namespace Platform::UI {

class UiDrawContext;

/// Base of what an interface draws: a coloured thing filling its object's rectangle, that may
/// take touches. Fields: "color" ("#RRGGBB[AA]"), "raycastTarget". Main thread only.
class Graphic : public Component
{
public:
    Graphic() { ClaimSlot(EComponentSlot::Graphic); }

    Render::Color Color() const { return _color; }

    void SetColor(Render::Color color) { _color = color; }

    /// The colour's alpha (fades of images and texts write it).
    float Alpha() const { return _color.a; }

    void SetAlpha(float alpha) { _color.a = alpha; }

    /// Whether a touch over it stops there (and blocks what lies beneath).
    bool RaycastTarget() const { return _raycastTarget; }

    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    /// Whether a touch at this point of its canvas's root space, inside its rectangle, stops at
    /// it; a graphic with holes answers false inside them.
    virtual bool AcceptsTouchAt(Vector2 /*rootPoint*/) const { return true; }

    /// Its rectangle in the space of its canvas's root.
    Rect RectInRoot() const;

    /// Draws itself; `rect` is its rectangle in window pixels and `alpha` the product of the
    /// canvas groups above it.
    virtual void Draw(UiDrawContext& context, const Render::RectF& rect, float alpha) = 0;

    /// Whether everything it draws lies inside its rectangle, so that it need not be drawn when
    /// its rectangle is off the screen (a text may run past its rectangle).
    virtual bool DrawsInsideRect() const { return true; }

    /// The window pixels it would draw over at `rect` (its rectangle in window pixels), however
    /// far past its rectangle it reaches; null when that cannot be told.
    virtual std::optional<Render::RectF> DrawnExtent(UiDrawContext& /*context*/, const Render::RectF& rect)
    {
        return rect;
    }

    /// The size the graphic would like (a sprite's size, a text's size); none means "no wish".
    virtual bool PreferredSize(Vector2& /*out*/) const { return false; }

    void Deserialize(const FieldReader& fields) override;

private:
    Render::Color _color = Render::Color::White();
    bool _raycastTarget = true;
};

} // namespace Platform::UI
