#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"

#include <string>

namespace Economy::SpecialImprovements {
class SpecialImprovement;
}

namespace Framework {
class IActionController;
}

namespace Platform::UI {
class Button;
class Image;
class Label;
class LocalizedText;
class Slider;
} // namespace Platform::UI

namespace Screens::Progress {

/// One row of the special improvements: its name, level and bar, the effect it gives now, the
/// description with the next level's effect, and the upgrade button with the pearl price (short
/// of pearls, the out-of-pearls offer). At the maximum level the bar is complete, the button
/// gives way to the maximum mark and the row takes its accent colour. Fields: "_headerPanel",
/// "_levelText" (its localised label), "_nameText", "_iconImage", "_rewardText",
/// "_descriptionText", "_progressSlider", "_progressSliderFill", "_progressSliderFullFill",
/// "_progressSliderStrokeImage", "_upgradeButton" (binds "SpecialImprovementPanel.Upgrade"),
/// "_upgradeCostText", "_maxLevelIcon", "_strokeImage". Main thread only.
class SpecialImprovementPanel final : public Platform::Component
{
public:
    /// How a mechanic's accumulated value reads on its row.
    enum class EEffect : int
    {
        /// "x" and the factor (income, offline earnings, shells).
        Factor = 0,
        /// "+" and twice the share the cycle is shortened by (a shorter cycle earns that much faster).
        Faster = 1,
        /// "-" and the share taken off a price.
        Cheaper = 2,
    };

    /// The effect text of an accumulated value at a level: "x0" or "0%" before the first level,
    /// percentages rounded half to even ("+12%" for a cycle at 0.9375).
    static std::string FormatEffect(EEffect effect, double current, int level);
    /// The effect text a mechanic shows at a level ("x3", "+12%", "-10%"); empty for a mechanic
    /// the row does not describe.
    static std::string EffectText(Framework::IActionController* mechanic, int level);
    /// The description's "MULTIPLIER": what the next level brings (for a multiplier, the whole
    /// multiplier the player holds once it is bought); empty as above.
    static std::string NextLevelMultiplier(Framework::IActionController* mechanic, int level);

    void Setup(Economy::SpecialImprovements::SpecialImprovement& improvement);

    /// The upgrade button: buys the next level, or opens the out-of-pearls offer.
    void Upgrade();

    Economy::SpecialImprovements::SpecialImprovement* Improvement() const { return _specialImprovement; }

    /// After a level was bought from a row: the improvement and the price paid.
    static Platform::Sink<Economy::SpecialImprovements::SpecialImprovement&, double> OnPurchase()
    {
        return Platform::Sink<Economy::SpecialImprovements::SpecialImprovement&, double>(s_onPurchase);
    }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void SetLevelValues();
    void SetMechanicValues();
    void SetCostText();

    Platform::ComponentRef<Platform::UI::Image> _headerPanel;
    Platform::ComponentRef<Platform::UI::LocalizedText> _levelText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _nameText;
    Platform::ComponentRef<Platform::UI::Image> _iconImage;
    Platform::ComponentRef<Platform::UI::Label> _rewardText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _descriptionText;
    Platform::ComponentRef<Platform::UI::Slider> _progressSlider;
    Platform::ComponentRef<Platform::UI::Image> _progressSliderFill;
    Platform::ComponentRef<Platform::UI::Image> _progressSliderFullFill;
    Platform::ComponentRef<Platform::UI::Image> _progressSliderStrokeImage;
    Platform::ComponentRef<Platform::UI::Button> _upgradeButton;
    Platform::ComponentRef<Platform::UI::Label> _upgradeCostText;
    Platform::ComponentRef<Platform::UI::Image> _maxLevelIcon;
    Platform::ComponentRef<Platform::UI::Image> _strokeImage;
    Economy::SpecialImprovements::SpecialImprovement* _specialImprovement = nullptr;

    static inline Platform::Event<Economy::SpecialImprovements::SpecialImprovement&, double> s_onPurchase;
};

} // namespace Screens::Progress
