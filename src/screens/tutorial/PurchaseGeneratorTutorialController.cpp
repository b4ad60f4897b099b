/*
 * Leads the player from the end of the camera's glide to the purchase on the first floor.
 * AfterGlide splits the path: a player short of the price gets a story and a gift first, others go
 * straight on, and both ways meet in PresentCounters. The story started there presents the
 * counters, and its end calls PointAtPurchase, which waits for the generator's level to change.
 * The counters' tweens share _counterMotion, and _homes keeps the positions they return to.
 */
#include "screens/tutorial/PurchaseGeneratorTutorialController.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/modules/Module.h"
#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/state/GameStateManager.h"
#include "game/tutorials/TutorialModules.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "screens/tutorial/StoryText.h"
#include "screens/tutorial/TutorialView.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

namespace Screens::Tutorial {

Game::Tutorials::PurchaseGeneratorTutorialSettings* PurchaseGeneratorTutorialController::Settings() const
{
    auto* module = dynamic_cast<Game::Tutorials::PurchaseGeneratorTutorialModule*>(Module());
    return module != nullptr ? &module->Settings() : nullptr;
}

// Waits for the camera's automatic move to end, or goes on at once when there is no camera. A null
// generator is let through, because AfterGlide tests it again.
void PurchaseGeneratorTutorialController::Begin()
{
    Economy::Generators::Generator* first = FirstGenerator();
    if (first != nullptr && first->IsOwned())
    {
        // Only the tutorial's file was lost: the tank it leads to is bought already.
        Complete();
        return;
    }
    Game::GeneratorsView* tower = Tower();
    Toolkit::VerticalDraggableCamera* camera = tower != nullptr ? tower->DraggableCamera() : nullptr;
    if (camera == nullptr)
    {
        AfterGlide();
        return;
    }
    _autoMoveEnd = camera->OnAutoMoveEnd().Subscribe([this]() {
        _autoMoveEnd.Reset();
        AfterGlide();
    });
}

// The ownership test from Begin is repeated, since the generator may have been bought during the
// glide. The early returns come before the camera lock, so they leave nothing locked.
void PurchaseGeneratorTutorialController::AfterGlide()
{
    Economy::Generators::Generator* first = FirstGenerator();
    Game::GeneratorsView* tower = Tower();
    Game::Tutorials::PurchaseGeneratorTutorialSettings* settings = Settings();
    if (first == nullptr || tower == nullptr || settings == nullptr)
    {
        return;
    }
    if (first->IsOwned())
    {
        Complete();
        return;
    }
    View()->SetCameraLocked(true);
    SetTutorialActive(true);
    _generator0Panel = tower->Floor(0);
    Economy::CurrencyController* purchase = Generators()->PurchaseCurrency();
    const double price = first->UpgradeCost();
    // Only a strict shortfall leads to the gift: at a price of 10, a player with 10 goes straight
    // on, while for one with 4 the gift is asked for the full 10, not for the missing 6. A missing
    // purchase currency also takes the direct way.
    if (purchase != nullptr && purchase->Value() < price)
    {
        View()->ShowStory(
            settings->GetSoftCurrencyStoryTexts(),
            [this, price]() {
                Game::Tutorials::PurchaseGeneratorTutorialSettings* s = Settings();
                Economy::CurrencyController* currency = Generators()->PurchaseCurrency();
                if (s == nullptr || currency == nullptr)
                {
                    return;
                }
                RegisterStep(EStep::IntroduceAquarium_Press);
                View()->HideStory();
                View()->ShowAction(s->GetSoftCurrencyActionTextKey(), true);
                View()->ShowCanvas(ShowCanvas());
                View()->ShowCurrencyGift(
                    *currency,
                    price,
                    [this]() {
                        RegisterStep(EStep::PickCoins_Press);
                        View()->HideAction();
                        PresentCounters();
                    },
                    true);
            },
            true);
        return;
    }
    // Without the gift there is no story or bag to press, so both steps are registered here and
    // PresentCounters starts from the same step on either way.
    RegisterStep(EStep::IntroduceAquarium_Press, false);
    RegisterStep(EStep::PickCoins_Press);
    View()->ShowCanvas(ShowCanvas());
    PresentCounters();
}

// Looked up by name on each use. A null result only skips that counter's tweens; the story and the
// purchase hint go on.
Platform::RectTransform* PurchaseGeneratorTutorialController::Counter(const std::string& name) const
{
    Platform::GameObject* object = FindObjectNamed(name);
    return object != nullptr ? object->GetTransform().AsRect() : nullptr;
}

// The position at the time of the call is stored as home, so this must run before the counter
// starts to move. A counter at (120, -60) is stored with that pair and sent to (0, -700).
Platform::Tween::Tween PurchaseGeneratorTutorialController::Present(Platform::RectTransform& counter)
{
    _homes.emplace_back(Platform::Ref<Platform::RectTransform>(&counter), counter.AnchoredPosition());
    return Platform::Tween::DoAnchorPos(counter, kPresentAt, kPresentSeconds);
}

Platform::Tween::Tween PurchaseGeneratorTutorialController::ReturnHome(Platform::RectTransform& counter)
{
    Platform::Vector2 home = counter.AnchoredPosition();
    for (const auto& [ref, at] : _homes)
    {
        if (ref.Get() == &counter)
        {
            home = at;
        }
    }
    return Platform::Tween::DoAnchorPos(counter, home, kReturnSeconds);
}

// The soft counter is presented along with the first line, the hard one when that line is left,
// and the hard one goes home when the story ends. The end callback is what leads on to the
// purchase, so the tutorial gets there even if a counter is missing.
void PurchaseGeneratorTutorialController::PresentCounters()
{
    Game::Tutorials::PurchaseGeneratorTutorialSettings* settings = Settings();
    if (settings == nullptr)
    {
        return;
    }
    View()->ShowStory(
        settings->PurchaseGeneratorStoryTexts(),
        [this]() {
            RegisterStep(EStep::HardCurrencyPanel_Press);
            _counterMotion.Kill();
            if (Platform::RectTransform* hard = Counter(_hardCurrencyPanel))
            {
                _counterMotion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
                _counterMotion.Append(ReturnHome(*hard));
                _counterMotion.Join(Platform::Tween::DoScale(*hard, 1.0f, kReturnSeconds));
            }
            View()->HideStory();
            PointAtPurchase();
        },
        true);
    if (Platform::RectTransform* soft = Counter(_softCurrencyPanel))
    {
        _counterMotion.Kill();
        _counterMotion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
        _counterMotion.Append(Present(*soft));
        _counterMotion.Join(Platform::Tween::DoScale(*soft, kPresentScale, kPresentSeconds));
    }
    View()->ExecuteWhenStoryTextPanelInstantiate([this]() {
        if (StoryText* story = View()->StoryTextPanel())
        {
            _textNext = story->OnTextNext().Subscribe([this](int32_t index) { OnTextNext(index); });
        }
    });
}

void PurchaseGeneratorTutorialController::OnTextNext(int32_t index)
{
    if (index != 0)
    {
        return;
    }
    _textNext.Reset();
    RegisterStep(EStep::SoftCurrencyPanel_Press);
    _counterMotion.Kill();
    _counterMotion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    if (Platform::RectTransform* soft = Counter(_softCurrencyPanel))
    {
        _counterMotion.Append(ReturnHome(*soft));
        _counterMotion.Join(Platform::Tween::DoScale(*soft, 1.0f, kReturnSeconds));
    }
    if (Platform::RectTransform* hard = Counter(_hardCurrencyPanel))
    {
        _counterMotion.Join(Present(*hard));
        _counterMotion.Join(Platform::Tween::DoScale(*hard, kPresentScale, kPresentSeconds));
    }
}

// The hand appears only if the floor still shows its closed panel with a buy button. The wait for
// the level change does not depend on it, so the purchase ends the tutorial with or without the
// hand.
void PurchaseGeneratorTutorialController::PointAtPurchase()
{
    Game::Tutorials::PurchaseGeneratorTutorialSettings* settings = Settings();
    Game::GeneratorPanel* floor = _generator0Panel.Get();
    Economy::Generators::Generator* first = FirstGenerator();
    if (settings == nullptr || floor == nullptr || first == nullptr)
    {
        return;
    }
    View()->ShowAction(settings->PurchaseGeneratorActionTextKey(), true);
    View()->ShowGeneratorPanel(*floor);
    if (auto* closed = dynamic_cast<Game::ClosedGeneratorPanel*>(floor->CurrentPanel()))
    {
        if (Platform::UI::Button* buy = closed->PurchaseButton())
        {
            View()->ShowUiHand(buy->GetGameObject().GetTransform(), {-0.4f, 0.0f, 0.0f}, 330.0f, {1.5f, 1.5f, 0.0f});
        }
    }
    _levelChange = first->OnLevelChange().Subscribe([this](uint32_t) {
        _levelChange.Reset();
        Finish();
    });
}

// Runs on the first level change after the hint. It takes down the action text and the hand but
// does not release the camera, which the collect tutorial still needs held.
void PurchaseGeneratorTutorialController::Finish()
{
    RegisterStep(EStep::OpenFirstTank_Press);
    View()->HideAction();
    View()->HideUiHand();
    SetTutorialActive(false);
    Complete();
}

void PurchaseGeneratorTutorialController::Unsubscribe()
{
    _autoMoveEnd.Reset();
    _textNext.Reset();
    _levelChange.Reset();
}

void PurchaseGeneratorTutorialController::Deserialize(const Platform::FieldReader& fields)
{
    TutorialController::Deserialize(fields);
    fields.Read("_softCurrencyPanel", _softCurrencyPanel);
    fields.Read("_hardCurrencyPanel", _hardCurrencyPanel);
}

} // namespace Screens::Tutorial
