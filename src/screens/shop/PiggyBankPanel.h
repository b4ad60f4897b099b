#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

#include <optional>
#include <string>

namespace Engagement::PiggyBank {
class PiggyBankModule;
}

namespace Platform::UI {
class LocalizedText;
class Label;
} // namespace Platform::UI

namespace Screens::Shop {

class PurchaseButton;
class ShopScreen;

/// The shop's piggy-bank row: its level, bonus, what it holds and pays, the value badge, and the
/// crack for sale (enabled only while it can be cracked); its information action opens the
/// piggy-bank popup. Fields: "_levelTextLocalization", "_levelBonusTextLocalization",
/// "_valuePanel", "_valueTextLocalization", "_currencyStoredText", "_currencyRewardText",
/// "_purchaseButton", "_piggyBankView" (the popup's template key).
class PiggyBankPanel final : public Platform::Component
{
public:
    /// Pearls that make one unit of the value badge.
    static constexpr float PIGGYBANK_HARDCURRENCY_VALUE = 200.0f;

    /// The badge for a payable amount, with the large part wrapped in `<size=...>`: "x12" from
    /// 10 on, "x3.5" from 2, "+25%" from 1.05; none below. `bigPart` wraps the number, the
    /// others the decoration (the row enlarges the number, the popup shrinks the rest).
    struct BadgeStyle
    {
        std::string numberOpen;
        std::string numberClose;
        std::string restOpen;
        std::string restClose;
    };

    static std::optional<std::string> ValueText(double currencyReward, const BadgeStyle& style);

    /// Cracks the bank after a completed purchase and shows what it paid in the reward popup
    /// (the amount, and the next level while there is one); the crack has paid it already, the
    /// popup only presents. Answers the amount paid.
    static double CrackAndShow(Engagement::PiggyBank::PiggyBankModule& module);

    void Setup(ShopScreen& screen);

    /// Re-reads the bank (after every crack).
    void SetStateInfo();

    /// The price button.
    void Purchase();

    /// The information action: the piggy-bank popup.
    void ShowInfo();

    static Platform::Sink<> OnPurchase() { return Platform::Sink<>(s_onPurchase); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void InAppPurchaseEndCallback(bool success);

    Platform::Ref<ShopScreen> _screen;
    Game::ComponentLink<Platform::UI::LocalizedText> _levelTextLocalization;
    Game::ComponentLink<Platform::UI::LocalizedText> _levelBonusTextLocalization;
    Game::ComponentLink<Platform::Transform> _valuePanel;
    Game::ComponentLink<Platform::UI::LocalizedText> _valueTextLocalization;
    Game::ComponentLink<Platform::UI::Label> _currencyStoredText;
    Game::ComponentLink<Platform::UI::Label> _currencyRewardText;
    Game::ComponentLink<PurchaseButton> _purchaseButton;
    std::string _piggyBankView = "PiggyBankPopup";
    Platform::Subscription _crack;

    static inline Platform::Event<> s_onPurchase;
};

} // namespace Screens::Shop
