#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"

#include <vector>

namespace Engagement::PiggyBank {
class PiggyBankModule;
}

namespace Platform::UI {
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Shop {

class PurchaseButton;

/// One level's row of the piggy-bank popup: its number and bonus, lit as passed, current or to
/// come. Fields: "_levelTextLocalizationParams", "_levelText", "_backgroundImage", "_strokeImage".
class PiggyBankLevelPanel final : public Platform::Component
{
public:
    enum class ELook : int
    {
        Passed = 0,
        Current = 1,
        ToCome = 2,
    };

    void Setup(const Engagement::PiggyBank::PiggyBankModule& module, int levelIndex);

    ELook Look() const { return _look; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Game::ComponentLink<Platform::UI::LocalizedText> _levelTextLocalizationParams;
    Game::ComponentLink<Platform::UI::Label> _levelText;
    Game::ComponentLink<Platform::UI::Image> _backgroundImage;
    Game::ComponentLink<Platform::UI::Image> _strokeImage;
    ELook _look = ELook::ToCome;
};

/// The piggy-bank popup: the bank's level, what it holds and pays, the bonus of the level, the
/// value badge and one row per level; it sells the crack (enabled only while the bank can be
/// cracked) and closes after the reward of a crack has been claimed. Fields: those of
/// `Game::Popup`, "_levelTextLocalization", "_valuePanel", "_valueTextLocalization",
/// "_currencyRewardText", "_currencyStoredTextLocalization", "_piggyBankLevelPanels" (objects),
/// "_purchaseButton", "_piggyBankModule". Template: `assets/screens/shop/PiggyBank.json`.
class PiggyBankScreen final : public Game::Popup
{
public:
    /// Fills the popup from the bank (at every opening and after a crack).
    void Setup();

    /// The price button.
    void Purchase();

    static Platform::Sink<> OnPurchase() { return Platform::Sink<>(s_onPurchase); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    Engagement::PiggyBank::PiggyBankModule* Module() const;
    void InAppPurchaseEndCallback(bool success);

    Game::ComponentLink<Platform::UI::LocalizedText> _levelTextLocalization;
    Game::ComponentLink<Platform::Transform> _valuePanel;
    Game::ComponentLink<Platform::UI::LocalizedText> _valueTextLocalization;
    Game::ComponentLink<Platform::UI::Label> _currencyRewardText;
    Game::ComponentLink<Platform::UI::LocalizedText> _currencyStoredTextLocalization;
    std::vector<Game::ComponentLink<PiggyBankLevelPanel>> _piggyBankLevelPanels;
    Game::ComponentLink<PurchaseButton> _purchaseButton;
    std::string _piggyBankModule = "PiggyBank";
    Platform::Subscription _rewardHide;

    static inline Platform::Event<> s_onPurchase;
};

} // namespace Screens::Shop
