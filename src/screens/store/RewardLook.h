#pragma once

#include "economy/currencies/CurrencyModel.h"
#include "platform/render/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

#include <string>

namespace Screens::Store {

/// How the game presents a reward, the same in the reward popup and the fishing trip's rewards:
/// the overlay and the halo fade in, the reward's picture spins in, and its text and the stroke
/// of the panel behind it take the reward's colour (a currency's dark colour, else the generic
/// pink).
namespace RewardLook {

inline constexpr Platform::Render::Color kGenericColor = Platform::Render::Color::FromBytes(0xF9, 0x45, 0x80);
inline constexpr float kOverlayAlpha = 0.8f;
inline constexpr float kHaloAlpha = 0.6f;
/// Sixteen turns while the picture grows in.
inline constexpr float kSpinDegrees = 5760.0f;
inline constexpr double kSpinDuration = 0.6;
inline constexpr double kFadeDuration = 0.2;

inline Platform::Render::Color ToRender(const Economy::Color& color)
{
    return {color.r, color.g, color.b, color.a};
}

/// Writes a reward's text in `color` and gives the stroke of its panel the same colour; either
/// may be missing.
inline void PaintText(
    Platform::UI::Label* label, Platform::UI::Graphic* stroke, const std::string& text, Platform::Render::Color color)
{
    if (label != nullptr)
    {
        label->SetText(text);
        label->SetColor(color);
    }
    if (stroke != nullptr)
    {
        stroke->SetColor(color);
    }
}

} // namespace RewardLook

} // namespace Screens::Store
