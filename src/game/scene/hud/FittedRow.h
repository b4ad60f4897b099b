#pragma once

#include "platform/scene/Component.h"

namespace Game {

/// Shrinks a row of HUD links so that it never grows past its room, however many of them show:
/// at most at its largest scale, smaller once the shown links need more. It looks again each time
/// one of its links (a `FittedRowItem`) shows or hides, never per frame. Fields: "_maxWidth" (the
/// room, canvas units of the row's parent), "_maxScale" (1). Main thread only.
class FittedRow final : public Platform::Component
{
public:
    /// Sets the row's scale for the links shown now.
    void Refit();

    /// The width the shown links take unscaled: their widths, the spacing between them and the
    /// row's padding.
    float ContentWidth() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;

private:
    float _maxWidth = 0.0f;
    float _maxScale = 1.0f;
};

/// A link of a `FittedRow`: tells the row when it shows or hides. Main thread only.
class FittedRowItem final : public Platform::Component
{
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void TellRow() const;
};

} // namespace Game
