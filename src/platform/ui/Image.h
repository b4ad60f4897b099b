#pragma once

#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace Platform::UI {

enum class EImageType : int
{
    Simple = 0,
    /// Nine-slice: the sprite's borders keep their size, the middle stretches.
    Sliced = 1,
    /// Shows `FillAmount` of the picture, cut along `FillMethod` from `FillOrigin`.
    Filled = 3,
};

enum class EFillMethod : int
{
    Horizontal = 0,
    Vertical = 1,
};

/// A sprite (or a flat colour without one) stretched over the rectangle: the interface's image,
/// and the one game code hands to the models that set their icons by address. Fields: "sprite"
/// (a sprite key), "_sprite" (a sprite asset's address), "color", "type" (0 simple, 1 sliced, 3 filled), "fillMethod"
/// (0 horizontal, 1 vertical), "fillOrigin" (0 left/bottom, 1 right/top), "fillAmount" (0..1), "preserveAspect",
/// "textureOffset" ([x, y]), "raycastTarget".
class Image final : public Graphic
{
public:
    /// The key of the picture shown; empty when none.
    const std::string& Sprite() const { return _sprite; }

    /// Shows the picture of that key.
    void SetSprite(std::string key);
    /// Shows the picture of a sprite (an asset, or one of the sprite cache); null (and `{}`)
    /// shows none.
    void SetSprite(Render::Sprite* sprite);

    /// The sprite asset it was handed (null when it shows a picture by key, or the asset went).
    Render::Sprite* GetSprite() const { return _spriteAsset.Get(); }

    /// The address of what it shows: the asset's key, else the picture's key; empty when none.
    std::string SpriteAddress() const;

    /// Whether it is on screen: its object is active and the image enabled.
    bool IsVisible() const { return IsActiveAndEnabled(); }

    EImageType Type() const { return _type; }

    void SetType(EImageType type) { _type = type; }

    EFillMethod FillMethod() const { return _fillMethod; }

    void SetFillMethod(EFillMethod method) { _fillMethod = method; }

    int FillOrigin() const { return _fillOrigin; }

    void SetFillOrigin(int origin) { _fillOrigin = origin; }

    float FillAmount() const { return _fillAmount; }

    /// Clamped to 0..1.
    void SetFillAmount(float amount);

    bool PreserveAspect() const { return _preserveAspect; }

    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    /// The point of the picture shown at the rectangle's lower left corner, in picture widths and
    /// heights (y up): a growing x moves the picture left, a growing y moves it down. The picture
    /// repeats, so a growing offset scrolls it endlessly and whole numbers change nothing. Simple
    /// and filled images only; sliced ones ignore it.
    Vector2 TextureOffset() const { return _textureOffset; }

    /// Non-finite values read as 0.
    void SetTextureOffset(Vector2 offset);

    /// Sizes the rectangle to the sprite's size at the reference resolution (an asset's own
    /// size). Does nothing without a sprite or when the sprite is unknown.
    void SetNativeSize();

    /// The part of the rectangle that shows (filled images), in the same space as `rect`.
    Render::RectF FilledRect(const Render::RectF& rect) const;

    void Draw(UiDrawContext& context, const Render::RectF& rect, float alpha) override;
    bool PreferredSize(Vector2& out) const override;
    void Deserialize(const FieldReader& fields) override;

private:
    void ShowPicture(std::string key);

    std::string _sprite;
    Ref<Render::Sprite> _spriteAsset;
    EImageType _type = EImageType::Simple;
    EFillMethod _fillMethod = EFillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
    Vector2 _textureOffset;
};

} // namespace Platform::UI
