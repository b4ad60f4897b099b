/*
 * Shows one bought floor and turns taps on it into collecting, upgrading and expanding. Init
 * attaches the panel to its floor, fills the display and subscribes to the generator; from then on
 * the generator's events drive the redraw, from SetLevelValues down through SetUpgradeValues to
 * SetButtonInteractable. Taps go the other way: they check the counter, call the generator and
 * leave the display to the events that follow. The button recorded in _currentButton ties the two
 * together, as it tells whether the next purchase is a milestone. World content around the panel
 * takes its sorting from the floor.
 */
#include "game/scene/tower/OpenedGeneratorPanel.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/expansions/GeneratorExpansionsController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsProgression.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/prestige/Location.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "game/scene/aquarium/FishSpawner.h"
#include "game/scene/effects/CurrencyTextEffectPool.h"
#include "game/scene/screens/IPromotions.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/street/WalkerCharactersSpawner.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorUpgradeTooltipController.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/IGeneratorInfo.h"
#include "game/scene/tower/IMilestoneConfirmation.h"
#include "game/scene/tower/LevelsUpgrade.h"
#include "game/scene/tower/TicketsOfficer.h"
#include "game/scene/tower/TouchFishEffect.h"
#include "game/scene/tower/TowerLook.h"
#include "game/scene/tower/TowerSounds.h"
#include "game/scene/widgets/ObjectPoolsManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"
#include "toolkit/input/PointerInputController.h"

#include <algorithm>

namespace Game {

namespace {
constexpr std::string_view kTimeSuffixS = "<color=#ffff24>s</color>";
constexpr std::string_view kTimeSuffixM = "<color=#ffff24>m</color>";
constexpr std::string_view kTimeSuffixH = "<color=#ffff24>h</color>";
constexpr std::string_view kTimeSuffixD = "<color=#ffff24>d</color>";
// Where the floating amount of a collection starts, in the panel's canvas units, and how it rises.
constexpr float kFloatingTextHeight = 200.0f;
constexpr float kFloatingTextRise = 120.0f;
constexpr double kFloatingTextSeconds = 0.9;
constexpr float kFloatingAmountFontSize = 64.0f;
constexpr float kFloatingAmountPadding = 48.0f;
constexpr std::string_view kFloatingAmountPill = "BarBackground";
constexpr Platform::Render::Color kFloatingAmountColor = Platform::Render::Color::FromBytes(0xFF, 0xD2, 0x3F);
constexpr Platform::Render::Color kFloatingAmountPillColor = Platform::Render::Color::FromBytes(0xFF, 0xFF, 0xFF, 0xD9);

// Ignores a button that is absent or destroyed, and leaves the object alone when it already is in
// the wanted state, so repeated refreshes do not toggle it.
void SetButtonActive(const Platform::Ref<Platform::UI::Button>& button, bool active)
{
    if (Platform::UI::Button* live = button.Get(); live != nullptr && live->GetGameObject().ActiveSelf() != active)
    {
        live->GetGameObject().SetActive(active);
    }
}

void SetText(const Platform::Ref<Platform::UI::Label>& label, std::string text)
{
    if (Platform::UI::Label* live = label.Get())
    {
        live->SetText(std::move(text));
    }
}

/// The product of the local scales of a transform and its parents: what a child's own local scale
/// is multiplied by.
Platform::Vector3 ParentsScale(const Platform::Transform& transform)
{
    // Starts with the transform's own scale, so the result applies to its children: a panel scaled
    // 0.5 under a canvas scaled 0.02 gives 0.01.
    Platform::Vector3 scale = transform.LocalScale();
    for (const Platform::Transform* p = transform.Parent(); p != nullptr; p = p->Parent())
    {
        const Platform::Vector3 local = p->LocalScale();
        scale = {scale.x * local.x, scale.y * local.y, scale.z * local.z};
    }
    return scale;
}

/// Puts the sprite and particle renderers of an object and of everything under it on a sorting
/// layer (and an order, when given).
void SortRenderers(Platform::GameObject& root, int32_t layer, const int* order)
{
    // Handles the object itself first and then recurses into its children. Components other than
    // sprite and particle renderers are passed over, and a null `order` keeps the order each
    // renderer has.
    for (const auto& component : root.Components())
    {
        auto* renderer = dynamic_cast<Platform::Render::Renderer*>(component.get());
        if (renderer != nullptr
            && (dynamic_cast<Platform::Render::SpriteRenderer*>(renderer) != nullptr
                || dynamic_cast<Platform::Render::ParticleRenderer*>(renderer) != nullptr))
        {
            renderer->SetSortingLayerId(layer);
            if (order != nullptr)
            {
                renderer->SetSortingOrder(*order);
            }
        }
    }
    for (Platform::Transform* child : root.GetTransform().Children())
    {
        SortRenderers(child->GetGameObject(), layer, order);
    }
}

// Without a currency or its model the prefix is empty, so the amount is still written, just
// without a sign in front.
std::string Prefix(const Economy::CurrencyController* currency, bool tinted)
{
    const Economy::CurrencyModel* model = currency != nullptr ? currency->Model() : nullptr;
    if (model == nullptr)
    {
        return {};
    }
    return tinted ? model->CurrencyPrefixWithTint() : model->CurrencyPrefix();
}

/// Prices keep the decimals their currency shows (none for coins: "10", not "10.00").
bool ShowsDecimals(const Economy::CurrencyController* currency)
{
    const Economy::CurrencyModel* model = currency != nullptr ? currency->Model() : nullptr;
    return model != nullptr && model->ShowDecimals();
}
} // namespace

Economy::Expansions::GeneratorExpansionsController* OpenedGeneratorPanel::ExpandGenerator() const
{
    GeneratorPanel* floor = _generatorPanel.Get();
    return floor != nullptr ? floor->ExpandGenerator() : nullptr;
}

// Example for milestones 10 and 25: the span is 25 - 10 - 1 = 14, so level 17 gives 7 / 14 = 0.5.
// At level 24 one level is missing, done equals the span, and -1 tells the caller to show the
// completed bar. Neighbouring milestones (span 0) give -1 as well, and a level below `last` is
// held at 0. The sums are in double because unsigned subtraction would wrap around.
float OpenedGeneratorPanel::MilestoneFraction(uint32_t level, uint32_t last, uint32_t next)
{
    const double done = static_cast<double>(level) - static_cast<double>(last);
    const double span = static_cast<double>(next) - static_cast<double>(last) - 1.0;
    if (done < span && span > 0.0)
    {
        return static_cast<float>(std::max(0.0, done / span));
    }
    return -1.0f;
}

void OpenedGeneratorPanel::Init(GeneratorPanel& floor)
{
    // Everything below uses the generator and the view without a null check, so nothing may run
    // when attaching fails.
    if (!AttachTo(floor))
    {
        return;
    }
    Economy::Generators::Generator* generator = Generator();
    GeneratorsView* context = Context();
    TintWithLocation(_facadeImage.Get(), {_topShelfImage.Get(), _bottomShelfImage.Get()});
    SetName();
    TowerLook::SetIcon(_iconImage.Get(), generator->Model().Key(), "OpenedIcon");

    Economy::Expansions::GeneratorExpansionsController* expansions = ExpandGenerator();
    if (expansions != nullptr)
    {
        _subscriptions.push_back(
            expansions->OnCanExpandChange().Subscribe([this](bool can) { OnCanExpandChange(can); }));
    }

    SetCollect();
    // The collect marker belongs to floors emptied by hand: it shows at once if money was already
    // waiting when the panel opened.
    TowerLook::SetActive(_collectPanel, !generator->AutoCollect() && generator->CurrencyStored() > 0.0);
    // A starting value, needed before SetLevelValues: that call ends in SetUpgradeValues, which
    // switches to the boost button if the next purchase is a milestone.
    _currentButton = _upgradeButton;
    SetLevelValues();
    const bool canExpand = expansions != nullptr && expansions->CanExpand();
    if (canExpand)
    {
        SetButtonActive(_upgradeButton, false);
        SetButtonActive(_boostUpgradeButton, false);
    }
    SetButtonActive(_expandButton, canExpand);

    // The listeners hold a Ref instead of `this`, so a click that arrives after the panel was
    // destroyed finds null and does nothing.
    auto bind = [this](const Platform::Ref<Platform::UI::Button>& button, void (OpenedGeneratorPanel::*action)()) {
        if (Platform::UI::Button* live = button.Get())
        {
            live->OnClick().AddListener([self = Platform::Ref<OpenedGeneratorPanel>(this), action]() {
                if (OpenedGeneratorPanel* panel = self.Get())
                {
                    (panel->*action)();
                }
            });
        }
    };
    bind(_upgradeButton, &OpenedGeneratorPanel::Upgrade);
    bind(_boostUpgradeButton, &OpenedGeneratorPanel::BoostUpgradeShow);
    // A button shown as too expensive still answers a tap: its disabled click goes to the refusal,
    // which gives the warning and the offer.
    for (const auto* button : {&_upgradeButton, &_boostUpgradeButton})
    {
        if (Platform::UI::Button* live = button->Get())
        {
            live->OnDisabledClick().AddListener([self = Platform::Ref<OpenedGeneratorPanel>(this)]() {
                if (OpenedGeneratorPanel* panel = self.Get())
                {
                    panel->RefuseUnaffordableUpgrade();
                }
            });
        }
    }
    bind(_expandButton, &OpenedGeneratorPanel::Expand);
    // The tank reacts twice to one tap. Pressing down reports the touched point in world space to
    // the listeners of the touch event, and the completed click collects.
    if (Platform::UI::EventTrigger* tank = _fishInteractor.Get())
    {
        tank->AddEntry(
            Platform::UI::EPointerEvent::PointerDown,
            [self = Platform::Ref<OpenedGeneratorPanel>(this)](Platform::UI::PointerEventData& data) {
                OpenedGeneratorPanel* panel = self.Get();
                GeneratorsView* view = panel != nullptr ? panel->Context() : nullptr;
                Toolkit::VerticalDraggableCamera* camera = view != nullptr ? view->DraggableCamera() : nullptr;
                // The point can be converted only with a camera, so without one the press is
                // dropped. The panel itself needs no further check, as a camera is found only
                // through a live panel.
                if (camera != nullptr && camera->Camera() != nullptr)
                {
                    panel->_onFishTouchDown.Raise(camera->Camera()->ScreenToWorld(
                        data.position, Platform::Engine::Current().GetUi().OutputSize()));
                }
            });
        tank->AddEntry(
            Platform::UI::EPointerEvent::PointerClick,
            [self = Platform::Ref<OpenedGeneratorPanel>(this)](Platform::UI::PointerEventData&) {
                if (OpenedGeneratorPanel* panel = self.Get())
                {
                    panel->Collect();
                }
            });
    }

    CreateTouchEffects(floor);
    if (Platform::Transform* fishes = floor.FishesParent())
    {
        if (auto* spawner = fishes->GetGameObject().GetComponent<FishSpawner>())
        {
            spawner->Init(*this);
        }
    }
    if (GeneratorUpgradeTooltipController* tooltip = _upgradeTooltip.Get())
    {
        tooltip->Init(*this);
    }
    if (Game::TicketsOfficer* officer = _ticketsOfficer.Get())
    {
        officer->Init(*this);
    }
    // Comes after the officer's Init, so renderers it has added under its object by then are
    // sorted too.
    SortWorldContent(floor);

    // Power and rate multipliers change the same texts and bars as a level does, so all three
    // events redraw the whole block.
    _subscriptions.push_back(generator->OnLevelChange().Subscribe([this](uint32_t) { SetLevelValues(); }));
    _subscriptions.push_back(generator->OnPowerMultiplierChange().Subscribe([this]() { SetLevelValues(); }));
    _subscriptions.push_back(generator->OnRateMultiplierChange().Subscribe([this]() { SetLevelValues(); }));
    _subscriptions.push_back(generator->OnCurrencyStore().Subscribe([this]() { OnCurrencyStore(); }));
    _subscriptions.push_back(
        generator->OnCurrencyCollect().Subscribe([this](double amount) { OnCurrencyCollect(amount); }));
    _subscriptions.push_back(generator->OnUpgradeCostMultiplierChange().Subscribe([this]() { OnUpgradeCostChange(); }));
    _subscriptions.push_back(generator->OnNextUpgradeLevelsChange().Subscribe([this]() { SetUpgradeValues(); }));
    // The countdown moves every frame, but is written only for a frame somebody looks at (a draw,
    // the interface's test hooks): a headless frame formats no text.
    _subscriptions.push_back(generator->OnNextCollectTimeChange().Subscribe([this]() { _countdownDue = true; }));
    // The flag gathers any number of time changes between two frames into one write. Without a
    // pipeline it just stays set, and the countdown is then written by SetLevelValues and after a
    // collection.
    if (Platform::Render::RenderPipeline* pipeline = Platform::Render::RenderPipeline::Current())
    {
        _subscriptions.push_back(pipeline->AddPrepare([this]() {
            if (_countdownDue)
            {
                _countdownDue = false;
                SetCountdown();
            }
        }));
    }
    // One purchase may raise several of these four events, from the floor's own milestones and
    // from the global ones. PlayLevelMultiplierEffect ignores calls while it runs, so they appear
    // as one flash.
    _subscriptions.push_back(
        generator->OnLevelPowerMultiplierChange().Subscribe([this]() { PlayLevelMultiplierEffect(); }));
    _subscriptions.push_back(
        generator->OnLevelRateMultiplierChange().Subscribe([this]() { PlayLevelMultiplierEffect(); }));
    if (Economy::Generators::GeneratorsModule* module = context->GeneratorsModule();
        module != nullptr && module->Progression() != nullptr)
    {
        _subscriptions.push_back(module->Progression()->OnGlobalLevelPowerMultipliersChange().Subscribe(
            [this](float) { PlayLevelMultiplierEffect(); }));
        _subscriptions.push_back(module->Progression()->OnGlobalLevelRateMultipliersChange().Subscribe(
            [this](float) { PlayLevelMultiplierEffect(); }));
    }
    // Among the texts written here, the name and the collect word come from translations.
    // SetCollect writes its word only while money waits, so a running countdown is not replaced by
    // it.
    _subscriptions.push_back(
        Platform::Engine::Current().GetLocalisation().OnLanguageChange().Subscribe([this](const std::string&) {
            SetName();
            SetCollect();
        }));
}

// Fills the queue that Touch cycles through. A queue that already has ripples is left as it is, so
// a repeated call does not double it.
void OpenedGeneratorPanel::CreateTouchEffects(const GeneratorPanel& floor)
{
    Platform::LoadedScene* scene = GetGameObject().Scene();
    if (_touchEffectPrefab == nullptr || scene == nullptr || !_touchEffects.empty())
    {
        return;
    }
    auto& engine = Platform::Engine::Current();
    // The ripples hang under the panel, whose canvas units are tiny in the world: each cancels
    // the scales above it so that its particles are sized in world units.
    const Platform::Vector3 above = ParentsScale(GetTransform());
    for (size_t i = 0; i < kTouchEffects; i++)
    {
        const std::vector<Platform::GameObject*> roots =
            engine.GetScenes().Instantiate(*_touchEffectPrefab, *scene, &GetTransform());
        TouchFishEffect* effect = roots.empty() ? nullptr : roots.front()->GetComponent<TouchFishEffect>();
        if (effect == nullptr)
        {
            // Further copies of the same template would lack the effect too, so the copy is
            // removed and the loop ends.
            for (Platform::GameObject* root : roots)
            {
                engine.Destroy(*root);
            }
            return;
        }
        Platform::Transform& transform = effect->GetTransform();
        const Platform::Vector3 own = transform.LocalScale();
        // Example: with 0.01 above it, a ripple of own scale 1 gets the local scale 100, and 100 *
        // 0.01 is 1 in the world. An axis whose parents' scale is 0 keeps its own value, which
        // avoids the division by zero.
        transform.SetLocalScale(
            {above.x != 0.0f ? own.x / above.x : own.x,
             above.y != 0.0f ? own.y / above.y : own.y,
             above.z != 0.0f ? own.z / above.z : own.z});
        effect->SetSortingLayerId(floor.SortingLayerId());
        effect->SetSortingOrder(floor.TouchEffectsSortingOrder());
        _touchEffects.emplace_back(effect);
    }
}

// Gives the world content both layer and order when the panel opens; SetSortingLayer later changes
// the layer alone. The expansion object and the officer share the order of the fishes, while the
// walkers and the collect bar have orders of their own.
void OpenedGeneratorPanel::SortWorldContent(const GeneratorPanel& floor)
{
    const int contentOrder = floor.FishesSortingOrder();
    if (Economy::Expansions::GeneratorExpansionsController* expansions = ExpandGenerator())
    {
        SortRenderers(expansions->GetGameObject(), floor.SortingLayerId(), &contentOrder);
    }
    if (Game::TicketsOfficer* officer = _ticketsOfficer.Get())
    {
        SortRenderers(officer->GetGameObject(), floor.SortingLayerId(), &contentOrder);
    }
    if (WalkerCharactersSpawner* walkers = _walkerCharactersSpawner.Get())
    {
        // The layer and order are set before the walkers' Init, so they are already known when it
        // runs.
        walkers->SetSortingLayer(floor.SortingLayerId(), floor.WalkersSortingOrder());
        walkers->Init();
    }
    if (Platform::UI::Canvas* collect = _collectCanvas.Get())
    {
        SetCollectCanvasLayer(floor.SortingLayerId());
        collect->SetSortingOrder(floor.CollectBarSortingOrder());
    }
}

void OpenedGeneratorPanel::SetName()
{
    if (Economy::Generators::Generator* generator = Generator())
    {
        SetText(_nameText, Platform::Engine::Current().GetLocalisation().Translate(generator->Model().NameTerm()));
    }
}

// Reads the state from the object that SetLevelValues switches, so there is no separate flag to
// keep in step.
bool OpenedGeneratorPanel::LevelSliderCompleted() const
{
    const Platform::GameObject* completed = _levelSliderCompletedArea.Get();
    return completed != nullptr && completed->ActiveSelf();
}

// Rewrites all that depends on level, power or rate. First comes the income part, which has one
// form for a floor with a countdown and one for a floor with constant income, then the milestone
// bar, and last the purchase buttons. Each form undoes what the other has set, so the panel may
// change between them in either direction.
void OpenedGeneratorPanel::SetLevelValues()
{
    Economy::Generators::Generator* generator = Generator();
    GeneratorsView* context = Context();
    if (generator == nullptr || context == nullptr || context->GeneratorsModule() == nullptr)
    {
        return;
    }
    Economy::Generators::GeneratorsModule& module = *context->GeneratorsModule();
    Economy::CurrencyController* collect = module.CollectCurrency();
    SetText(_levelText, std::to_string(generator->Level()));
    if (generator->RateNotOverflows())
    {
        SetText(
            _powerText,
            Prefix(collect, true) + Framework::BigNumbersHelper::FormatWithSuffix(generator->Power(), false));
        if (Platform::UI::Label* countdown = _nextCollectText.Get())
        {
            countdown->GetGameObject().SetActive(true);
        }
        TowerLook::SetActive(_nextCollectSliderFillArea, true);
        TowerLook::SetActive(_nextCollectConstantFillArea, false);
        SetCountdown();
        // Money still stored on a floor that collects by itself would have no tap to wait for, so
        // it is collected here. Otherwise SetCollect puts its word over the countdown if money
        // waits for the player.
        if (generator->AutoCollect() && generator->CurrencyStored() > 0.0)
        {
            Collect();
        }
        else
        {
            SetCollect();
        }
    }
    else
    {
        // Turns the income of one cycle into income per second: a power of 50 at a constant rate
        // of 0.5 s gives 50 / 0.5 = 100. Without a controller the rate counts as 1, and a rate of
        // 0 or less leaves the power undivided.
        const float constant = module.Controller() != nullptr ? module.Controller()->ConstantRate() : 1.0f;
        const double perSecond = constant > 0.0f ? generator->Power() / constant : generator->Power();
        SetText(
            _powerText,
            Prefix(collect, true) + Framework::BigNumbersHelper::FormatWithSuffix(perSecond, false) + " / s.");
        if (Platform::UI::Label* countdown = _nextCollectText.Get())
        {
            countdown->GetGameObject().SetActive(false);
        }
        if (Platform::UI::Slider* slider = _nextCollectSlider.Get())
        {
            // There is no cycle to follow in this form, so the bar stands full and the constant
            // fill replaces the moving one.
            slider->SetMaxValue(1.0f);
            slider->SetValue(1.0f);
        }
        TowerLook::SetActive(_nextCollectSliderFillArea, false);
        TowerLook::SetActive(_nextCollectConstantFillArea, true);
    }

    // The milestone bar follows whichever milestone comes first and changes something.
    const auto [rateLevel, rateFactor] = generator->NextRateMultiplier();
    const auto [powerLevel, powerFactor] = generator->NextPowerMultiplier();
    uint32_t last = 0;
    uint32_t next = 0;
    bool touch = true;
    // Example: the next rate milestone is 25 with factor 0.5 and the next power milestone 50 with
    // factor 2, so the bar runs to 25. On equal levels the power milestone is taken, as the
    // comparison is strict. A factor of 1 changes nothing: such a rate milestone gives way to the
    // power one, and such a power milestone leaves the bar as it was.
    if (rateLevel < powerLevel && rateFactor != 1.0f)
    {
        last = generator->RateMultiplierLevel();
        next = rateLevel;
    }
    else if (powerFactor == 1.0)
    {
        touch = false;
    }
    else
    {
        last = generator->PowerMultiplierLevel();
        next = powerLevel;
    }
    if (touch)
    {
        // A negative result is the signal for a full bar and not a position, so it must not reach
        // the slider. The two fill areas are switched against each other in both branches.
        const float fraction = MilestoneFraction(generator->Level(), last, next);
        Platform::UI::Slider* slider = _levelSlider.Get();
        if (fraction >= 0.0f)
        {
            if (slider != nullptr)
            {
                slider->SetMaxValue(1.0f);
                slider->SetValue(fraction);
            }
            TowerLook::SetActive(_levelSliderFillArea, true);
            TowerLook::SetActive(_levelSliderCompletedArea, false);
        }
        else
        {
            if (slider != nullptr)
            {
                slider->SetMaxValue(1.0f);
                slider->SetValue(1.0f);
            }
            TowerLook::SetActive(_levelSliderFillArea, false);
            TowerLook::SetActive(_levelSliderCompletedArea, true);
        }
    }
    // Runs at the end even if the milestone bar was not touched, because a new level also changes
    // the price and the kind of the next purchase.
    SetUpgradeValues();
}

// A factor of 1 means that the levels about to be bought bring no gain of that sort; one factor
// different from 1 is enough. The answer depends on how many levels the next purchase covers, so
// it can change without a change of level.
bool OpenedGeneratorPanel::IsMilestonePurchase() const
{
    Economy::Generators::Generator* generator = Generator();
    return generator != nullptr
        && (generator->NextLevelPowerMultiplier() != 1.0 || generator->NextLevelRateMultiplier() != 1.0f);
}

// Chooses which of the three buttons is seen. A possible expansion hides both upgrade buttons, yet
// the amount and _currentButton are still updated, because OnCanExpandChange brings back the
// recorded button once the expansion is no longer offered.
void OpenedGeneratorPanel::SetUpgradeValues()
{
    Economy::Generators::Generator* generator = Generator();
    if (generator == nullptr)
    {
        return;
    }
    Economy::Expansions::GeneratorExpansionsController* expansions = ExpandGenerator();
    const bool canExpand = expansions != nullptr && expansions->CanExpand();
    const std::string amount = "x" + std::to_string(generator->NextUpgradeLevels());
    if (IsMilestonePurchase())
    {
        SetButtonActive(_upgradeButton, false);
        SetButtonActive(_boostUpgradeButton, !canExpand);
        SetButtonActive(_expandButton, canExpand);
        SetText(_boostUpgradeInfoText, amount);
        _currentButton = _boostUpgradeButton;
    }
    else
    {
        if (canExpand)
        {
            SetButtonActive(_upgradeButton, false);
            SetButtonActive(_boostUpgradeButton, false);
            SetButtonActive(_expandButton, true);
        }
        else
        {
            SetButtonActive(_boostUpgradeButton, false);
            SetButtonActive(_expandButton, false);
            SetButtonActive(_upgradeButton, true);
        }
        SetText(_upgradeInfoText, amount);
        _currentButton = _upgradeButton;
    }
    // The price has to follow the choice above, as it is written to the button that belongs to the
    // kind of purchase.
    SetButtonInteractable();
}

// Compares the price with the counter shown in the HUD and not with the currency itself, the same
// test that Upgrade applies to a tap. What the player sees on the button and what a tap does
// therefore agree.
void OpenedGeneratorPanel::SetButtonInteractable()
{
    Economy::Generators::Generator* generator = Generator();
    GeneratorsView* context = Context();
    if (generator == nullptr || context == nullptr)
    {
        return;
    }
    PurchaseCounter& counter = context->PurchaseCurrencyView();
    const double cost = generator->UpgradeCost();
    const bool affordable = counter.CanSpend(cost);
    NoteCounter(counter, affordable);
    if (IsMilestonePurchase())
    {
        if (Platform::UI::Button* button = _boostUpgradeButton.Get())
        {
            _boostUpgradeLook.Show(*button, affordable);
        }
        SetText(
            _boostUpgradeCostText,
            Prefix(counter.Currency(), false)
                + Framework::BigNumbersHelper::FormatWithSuffix(cost, ShowsDecimals(counter.Currency())));
    }
    else
    {
        if (Platform::UI::Button* button = _upgradeButton.Get())
        {
            _upgradeLook.Show(*button, affordable);
        }
        // The price gets a colour of its own while it is affordable; otherwise the colour argument
        // is empty. The boost button above writes its price without such a colour and with the
        // plain prefix.
        SetText(
            _upgradeCostText,
            Prefix(counter.Currency(), true)
                + Framework::BigNumbersHelper::FormatWithSuffix(
                    cost,
                    ShowsDecimals(counter.Currency()),
                    {},
                    affordable ? "#" + std::string(kAffordableValueColor) : std::string()));
    }
}

// The collect word and the countdown share one label. The word is written only for a floor emptied
// by hand that holds money; in all other cases the label is left to SetCountdown.
void OpenedGeneratorPanel::SetCollect()
{
    Economy::Generators::Generator* generator = Generator();
    if (generator != nullptr && !generator->AutoCollect() && generator->CurrencyStored() > 0.0)
    {
        if (Platform::UI::Label* countdown = _nextCollectText.Get())
        {
            countdown->GetGameObject().SetActive(true);
            countdown->SetText(Platform::Engine::Current().GetLocalisation().Translate(kCollectTerm));
        }
    }
}

// Moves the bar and writes the time left. With a rate of 4 s and 1 s left the slider stands at 3
// of 4. The bar goes on while money waits, but the label is then left alone, since the condition
// below is the exact opposite of the one in SetCollect and so protects the collect word.
void OpenedGeneratorPanel::SetCountdown()
{
    Economy::Generators::Generator* generator = Generator();
    if (generator == nullptr || !generator->RateNotOverflows())
    {
        return;
    }
    // Time left may fall below zero at the end of a cycle; held at 0, it cannot push the bar past
    // the rate.
    const float left = std::max(0.0f, generator->NextGenerationTimeLeft());
    if (Platform::UI::Slider* slider = _nextCollectSlider.Get())
    {
        slider->SetMaxValue(generator->Rate());
        slider->SetValue(std::max(0.0f, generator->Rate() - left));
    }
    if (generator->AutoCollect() || generator->CurrencyStored() <= 0.0)
    {
        SetText(
            _nextCollectText,
            Framework::BigNumbersHelper::FormatAsTime(
                left, true, kTimeSuffixS, kTimeSuffixM, kTimeSuffixH, kTimeSuffixD));
    }
}

// Used by the tap on the tank and by SetLevelValues for floors that collect by themselves. It only
// starts the collection: the counter, the floating amount and the marker are handled in
// OnCurrencyCollect, so they also follow collections that begin elsewhere.
void OpenedGeneratorPanel::Collect()
{
    Economy::Generators::Generator* generator = Generator();
    if (generator == nullptr || generator->CurrencyStored() <= 0.0)
    {
        return;
    }
    // While the pointer drags, the player is moving the tower, and letting go over a tank must not
    // empty it.
    if (Toolkit::PointerInputController* pointer = Toolkit::PointerInputController::Instance();
        pointer != nullptr && pointer->IsDragging())
    {
        return;
    }
    generator->Collect();
    TowerSounds::Collect();
}

// Money has come in. A floor emptied by hand gets the word and the marker; one that collects by
// itself shows neither.
void OpenedGeneratorPanel::OnCurrencyStore()
{
    SetCollect();
    Economy::Generators::Generator* generator = Generator();
    if (generator != nullptr && !generator->AutoCollect())
    {
        TowerLook::SetActive(_collectPanel, true);
    }
}

// Runs after each collection, by tap or automatic. It shows the amount, adds it to the HUD
// counter, hides the marker and gives the label back to the countdown.
void OpenedGeneratorPanel::OnCurrencyCollect(double amount)
{
    SetCollect();
    Economy::Generators::Generator* generator = Generator();
    GeneratorsView* context = Context();
    if (generator == nullptr || context == nullptr)
    {
        return;
    }
    Economy::CurrencyController* collect =
        context->GeneratorsModule() != nullptr ? context->GeneratorsModule()->CollectCurrency() : nullptr;
    // Floors often collect the same sum cycle after cycle, so the formatted text is kept and made
    // again only when the amount differs.
    if (amount != _currencyCache)
    {
        _currencyCache = amount;
        _softCurrencyFormatted = Prefix(collect, false) + Framework::BigNumbersHelper::FormatWithSuffix(amount, false);
    }
    // A floor shown with constant income per second raises no floating amounts; its collections
    // reach the counter silently.
    if (generator->RateNotOverflows())
    {
        ShowFloatingText(_softCurrencyFormatted);
    }
    // The counter is kept by hand: it grows here and shrinks in Upgrade. Leaving this out would
    // make the prices compare with too small a sum.
    context->PurchaseCurrencyView().Add(amount);
    if (Platform::GameObject* marker = _collectPanel.Get(); marker != nullptr && marker->ActiveSelf())
    {
        marker->SetActive(false);
    }
    // Must come after the collection, because the time is not written over the collect word while
    // money is still stored.
    SetCountdown();
}

// The horizontal position of the tank in its parent's units, used to place the amount above it; 0
// when there is no tank or its transform is not a rectangle.
float OpenedGeneratorPanel::TankCentreX() const
{
    const Platform::UI::EventTrigger* tank = _fishInteractor.Get();
    const auto* rect = tank != nullptr ? dynamic_cast<const Platform::RectTransform*>(&tank->GetTransform()) : nullptr;
    return rect != nullptr ? rect->AnchoredPosition().x : 0.0f;
}

// Tries the shared pool first. If the pool is absent or hands out no effect, the amount is built
// from a pill image with a label inside, moved and faded by two tweens and destroyed at the end of
// the rise.
void OpenedGeneratorPanel::ShowFloatingText(const std::string& text)
{
    Platform::UI::Canvas* canvas = _canvas.Get();
    if (canvas == nullptr)
    {
        return;
    }
    if (ObjectPoolsManager* pools = ObjectPoolsManager::Instance())
    {
        if (CurrencyTextEffectPool* pool = pools->GetCurrencyTextEffectPool())
        {
            GeneratorsView* context = Context();
            Economy::CurrencyController* collect = context != nullptr && context->GeneratorsModule() != nullptr
                ? context->GeneratorsModule()->CollectCurrency()
                : nullptr;
            const std::string material = collect != nullptr && collect->Model() != nullptr
                ? collect->Model()->GameplayMaterial()
                : std::string();
            if (CurrencyTextEffect* effect = pool->Activate(
                    text, material, &canvas->GetTransform(), {TankCentreX(), kFloatingTextHeight, 0.0f}, false))
            {
                effect->GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
                return;
            }
        }
    }
    auto& engine = Platform::Engine::Current();
    // One amount at a time: a collect that comes while the last amount still rises takes its place
    // instead of piling up on it.
    if (Platform::GameObject* previous = _floatingAmount.Get())
    {
        engine.Destroy(*previous);
    }
    Platform::GameObject& object = engine.CreateGameObject("CollectAmount", GetGameObject().Scene(), true);
    // Remembered so that the next collection can find and remove it.
    _floatingAmount = &object;
    object.GetTransform().SetParent(&canvas->GetTransform(), false);
    auto* rect = dynamic_cast<Platform::RectTransform*>(&object.GetTransform());
    // The coin's yellow on a deep-sea pill reads on the light water, the dark water and the sand.
    auto& pill = object.AddComponent<Platform::UI::Image>();
    pill.SetSprite(std::string(kFloatingAmountPill));
    pill.SetType(Platform::UI::EImageType::Sliced);
    pill.SetColor(kFloatingAmountPillColor);
    // Neither the pill nor the label takes pointer events, so an amount floating over the tank
    // does not catch the taps meant for it.
    pill.SetRaycastTarget(false);
    Platform::GameObject& amount = engine.CreateGameObject("Amount", GetGameObject().Scene(), true);
    amount.GetTransform().SetParent(&object.GetTransform(), false);
    auto& label = amount.AddComponent<Platform::UI::Label>();
    label.SetText("<b>+" + text + "</b>");
    label.SetFontSize(kFloatingAmountFontSize);
    label.SetWrap(false);
    label.SetAlignment(Platform::UI::ETextAlignment::Center);
    label.SetColor(kFloatingAmountColor);
    label.SetRaycastTarget(false);
    if (auto* textRect = dynamic_cast<Platform::RectTransform*>(&amount.GetTransform()))
    {
        // Anchored to the corners of the pill with no extra size, so the label always fills it and
        // the width set below holds for both.
        textRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        textRect->SetSizeDelta({0.0f, 0.0f});
    }
    if (rect == nullptr)
    {
        return;
    }
    Platform::Vector2 preferred;
    // The pill is as wide as its text plus the padding: a text of 100 units gives 148. If the
    // label cannot tell its size, 300 is used. The height is 64 + 48 * 0.5 = 88.
    const float width = label.PreferredSize(preferred) ? preferred.x + kFloatingAmountPadding : 300.0f;
    rect->SetSizeDelta({width, kFloatingAmountFontSize + kFloatingAmountPadding * 0.5f});
    // The starting height is 200 - 200 = 0, and the tween below ends at 0 + 120 = 120. Both
    // expressions must use the same offset, or the rise changes its length.
    rect->SetAnchoredPosition({TankCentreX(), kFloatingTextHeight - 200.0f});
    Platform::Ref<Platform::GameObject> ref(&object);
    Platform::Tween::DoAnchorPosY(*rect, kFloatingTextHeight - 200.0f + kFloatingTextRise, kFloatingTextSeconds)
        .SetEase(Platform::Tween::EEase::OutQuad)
        .OnComplete([ref]() {
            // The next collection may have destroyed this amount already, and the engine may be
            // closing, so both are checked before destroying it.
            if (Platform::GameObject* live = ref.Get(); live != nullptr && Platform::Engine::HasCurrent())
            {
                Platform::Engine::Current().Destroy(*live);
            }
        });
    Platform::Ref<Platform::UI::Label> labelRef(&label);
    Platform::Ref<Platform::UI::Image> pillRef(&pill);
    // The fade waits 0.9 * 0.4 = 0.36 s, so the amount is first seen at full strength. With its
    // own 0.9 s it lasts longer than the rise, whose end destroys the object; the Refs let the
    // remaining steps find nothing instead of a dead label.
    Platform::Tween::DoFloat(
        &label,
        [labelRef]() { return labelRef ? labelRef->Alpha() : 0.0f; },
        [labelRef, pillRef](float alpha) {
            if (labelRef)
            {
                labelRef->SetAlpha(alpha);
            }
            if (pillRef)
            {
                // The pill is partly transparent from the start, so it fades in proportion to its
                // own alpha and is not raised to the label's.
                pillRef->SetAlpha(alpha * kFloatingAmountPillColor.a);
            }
        },
        0.0f,
        kFloatingTextSeconds)
        .SetDelay(kFloatingTextSeconds * 0.4)
        .SetEase(Platform::Tween::EEase::InQuad);
}

void OpenedGeneratorPanel::Warn()
{
    TowerSounds::Warning();
}

// Answers a tap on a disabled upgrade button. The promotion gets the missing sum: with a price of
// 500 and 320 on the counter that is 180.
void OpenedGeneratorPanel::RefuseUnaffordableUpgrade()
{
    Economy::Generators::Generator* generator = Generator();
    GeneratorsView* context = Context();
    if (generator == nullptr || context == nullptr)
    {
        return;
    }
    // Only a price out of reach is refused here; an affordable one waits for the button.
    const double cost = generator->UpgradeCost();
    PurchaseCounter& counter = context->PurchaseCurrencyView();
    if (!counter.CanSpend(cost))
    {
        Warn();
        if (IPromotions* promotions = IPromotions::Current())
        {
            promotions->NotEnoughSoftCurrency(cost - counter.CurrencyValue());
        }
    }
}

// Buys the next levels for both buttons. The counter is asked first, then the generator makes the
// real purchase, and the counter is lowered only after that has succeeded.
void OpenedGeneratorPanel::Upgrade()
{
    Economy::Generators::Generator* generator = Generator();
    GeneratorsView* context = Context();
    if (generator == nullptr || context == nullptr)
    {
        return;
    }
    // Price and kind of purchase are read before the generator upgrades. The level change calls
    // SetLevelValues, which may switch _currentButton and shows the next price, so reading them
    // afterwards would give the values of the following purchase.
    const double cost = generator->UpgradeCost();
    const bool milestone = _currentButton && _currentButton == _boostUpgradeButton;
    PurchaseCounter& counter = context->PurchaseCurrencyView();
    if (!counter.CanSpend(cost))
    {
        Warn();
        // A player short of coins may be offered a way to them.
        if (IPromotions* promotions = IPromotions::Current())
        {
            promotions->NotEnoughSoftCurrency(cost - counter.CurrencyValue());
        }
        return;
    }
    // The counter's answer is not the last word: the generator may still refuse, and then the
    // counter stays as it is.
    if (generator->Upgrade() != Economy::EPurchaseResult::Bought)
    {
        Warn();
        return;
    }
    counter.Substract(cost);
    if (milestone)
    {
        TowerSounds::LevelMultiplier();
    }
    else
    {
        TowerSounds::SoftCurrencySpend();
    }
}

// A tap counts only while the boost button is the current one; if the next purchase has stopped
// being a milestone, nothing opens.
void OpenedGeneratorPanel::BoostUpgradeShow()
{
    if (!_currentButton || _currentButton != _boostUpgradeButton)
    {
        return;
    }
    // The milestone is confirmed in the tank-level popup; a scene without it buys at once.
    ScreenView* view = ScreenView::Find(kTankLevelScreen);
    if (view == nullptr)
    {
        BoostUpgrade();
        return;
    }
    // A popup already on screen keeps the panel it was given; a second tap must not hand it
    // another.
    if (view->IsVisible())
    {
        return;
    }
    // The popup asks for the panel through a Ref, so a panel destroyed before the callback runs is
    // simply not handed over.
    view->Show<IMilestoneConfirmation>(
        [self = Platform::Ref<OpenedGeneratorPanel>(this)](IMilestoneConfirmation& popup) {
            if (OpenedGeneratorPanel* panel = self.Get())
            {
                popup.SetPanel(*panel);
            }
        });
}

// Repeats the check of BoostUpgradeShow, since time passes while the popup is open. If the amount
// or the level has changed so that the purchase is no longer a milestone, confirming buys nothing.
void OpenedGeneratorPanel::BoostUpgrade()
{
    if (!_currentButton || _currentButton != _boostUpgradeButton)
    {
        return;
    }
    Upgrade();
}

void OpenedGeneratorPanel::Expand()
{
    TowerSounds::Expansion();
    if (GeneratorPanel* floor = _generatorPanel.Get())
    {
        floor->Expand();
    }
}

void OpenedGeneratorPanel::ShowGeneratorInfo()
{
    // One popup at a time: a second tap while it is open would fill it twice.
    ScreenView* view = ScreenView::Find(kGeneratorInfoScreen);
    if (view == nullptr || view->IsVisible() || Generator() == nullptr)
    {
        return;
    }
    view->Show<IGeneratorInfo>([self = Platform::Ref<OpenedGeneratorPanel>(this)](IGeneratorInfo& popup) {
        OpenedGeneratorPanel* panel = self.Get();
        // The generator is looked up when the popup is filled and not when it was tapped, so a
        // panel that has gone in between leaves the popup unfilled.
        if (Economy::Generators::Generator* generator = panel != nullptr ? panel->Generator() : nullptr)
        {
            popup.SetGenerator(*generator);
        }
    });
}

// With the toggle on 0 the number of levels follows from the price, so a new price means working
// out that number again. In the other modes only the price and the look of the button are
// refreshed here.
void OpenedGeneratorPanel::OnUpgradeCostChange()
{
    GeneratorsView* context = Context();
    LevelsUpgrade* toggle = context != nullptr ? context->GetLevelsUpgrade() : nullptr;
    // A toggle is found only through a live view, so past this return the view can be used without
    // another check.
    if (toggle == nullptr || toggle->CurrentLevelUpgrade() != 0)
    {
        SetButtonInteractable();
        return;
    }
    Economy::Generators::Generator* generator = Generator();
    Economy::CurrencyController* currency = context->PurchaseCurrencyView().Currency();
    if (generator != nullptr && currency != nullptr)
    {
        generator->SetNextUpgradeLevels(generator->GetMaxUpgradeLevels(currency->Value()));
    }
}

// Swaps the expand button with the upgrade buttons. When the expansion goes away, the button
// SetUpgradeValues last recorded returns, which may be a different one from before.
void OpenedGeneratorPanel::OnCanExpandChange(bool canExpand)
{
    if (canExpand)
    {
        SetButtonActive(_upgradeButton, false);
        SetButtonActive(_boostUpgradeButton, false);
        SetButtonActive(_expandButton, true);
    }
    else
    {
        SetButtonActive(_expandButton, false);
        SetButtonActive(_currentButton, true);
    }
}

// Plays the milestone flash and ignores further calls until the timer at the end has run. The flag
// and the count are set even when there is no flash image.
void OpenedGeneratorPanel::PlayLevelMultiplierEffect()
{
    if (_levelMultiplierEffectActive)
    {
        return;
    }
    _levelMultiplierEffectActive = true;
    _levelMultiplierEffectsPlayed++;
    if (Platform::UI::Image* flash = _levelMultiplierFlash.Get())
    {
        flash->GetGameObject().SetActive(true);
        flash->SetAlpha(0.0f);
        Platform::Ref<Platform::UI::Image> ref(flash);
        // Each pass takes 0.15 s, and four passes back and forth are two flashes in 0.6 s: 0 to
        // 0.7, back, and once more. An even number of passes ends at 0, so switching the object
        // off is not visible.
        Platform::Tween::DoFloat(
            flash,
            [ref]() { return ref ? ref->Alpha() : 0.0f; },
            [ref](float alpha) {
                if (ref)
                {
                    ref->SetAlpha(alpha);
                }
            },
            0.7f,
            0.15)
            .SetEase(Platform::Tween::EEase::InOutSine)
            .SetLoops(4, Platform::Tween::ELoopType::Yoyo)
            .OnComplete([ref]() {
                if (ref)
                {
                    ref->GetGameObject().SetActive(false);
                }
            });
    }
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // The flag is cleared by this timer and not by the tween, so a panel without a flash image is
    // freed as well.
    scheduler.Cancel(_effectEnd);
    _effectEnd = scheduler.Delay(
        kLevelMultiplierEffectSeconds, [this]() { _levelMultiplierEffectActive = false; }, this);
}

// Returns a reference, so there has to be an answer in any case: without a floor or its fish
// parent it is the panel's own transform.
Platform::Transform& OpenedGeneratorPanel::FishesParent()
{
    GeneratorPanel* floor = _generatorPanel.Get();
    Platform::Transform* fishes = floor != nullptr ? floor->FishesParent() : nullptr;
    return fishes != nullptr ? *fishes : GetTransform();
}

int32_t OpenedGeneratorPanel::SortingLayerId() const
{
    GeneratorPanel* floor = _generatorPanel.Get();
    return floor != nullptr ? floor->SortingLayerId() : 0;
}

int OpenedGeneratorPanel::SortingOrder() const
{
    GeneratorPanel* floor = _generatorPanel.Get();
    return floor != nullptr ? floor->FishesSortingOrder() : 0;
}

// Uses the ripples in turn: the front of the queue was started longest ago, and it goes to the
// back after playing. When touches come faster than ripples end, the oldest is cut short and
// reused, so no new object is made.
void OpenedGeneratorPanel::Touch(Platform::Vector3 worldPoint)
{
    // Ripples destroyed with their objects drop out of the queue.
    std::erase_if(_touchEffects, [](const Platform::Ref<TouchFishEffect>& effect) { return !effect; });
    if (_touchEffects.empty())
    {
        return;
    }
    // A copy of the Ref is taken first, because pop_front destroys the entry in the queue.
    Platform::Ref<TouchFishEffect> effect = _touchEffects.front();
    _touchEffects.pop_front();
    if (effect->IsPlaying())
    {
        effect->Stop();
    }
    // Shifted along z by a fixed depth from the touched point; x and y stay those of the touch.
    effect->GetTransform().SetPosition({worldPoint.x, worldPoint.y, worldPoint.z - kTouchEffectDepth});
    effect->Play();
    _touchEffects.push_back(effect);
}

const Economy::Generators::GeneratorModel* OpenedGeneratorPanel::GeneratorModel() const
{
    Economy::Generators::Generator* generator = Generator();
    return generator != nullptr ? &generator->Model() : nullptr;
}

// -1 stands for a panel without a generator, so the result must be checked before it is used as an
// index.
int OpenedGeneratorPanel::GeneratorIndex() const
{
    Economy::Generators::Generator* generator = Generator();
    return generator != nullptr ? generator->Index() : -1;
}

Economy::Improvements::GeneralImprovementsController* OpenedGeneratorPanel::Improvements() const
{
    GeneratorsView* context = Context();
    auto* module = context != nullptr ? context->GeneralImprovementsModule() : nullptr;
    return module != nullptr ? module->Controller() : nullptr;
}

// Passes no order to SortRenderers, unlike SortWorldContent. The fishes are included here, as are
// the ripples, which are reached through their queue. The collect canvas goes last and separately,
// because it is not a renderer in these trees.
void OpenedGeneratorPanel::SetSortingLayer(int32_t layer)
{
    // Everything of the floor's world content moves to the layer and keeps its order.
    if (Economy::Expansions::GeneratorExpansionsController* expansions = ExpandGenerator())
    {
        SortRenderers(expansions->GetGameObject(), layer, nullptr);
    }
    if (Game::TicketsOfficer* officer = _ticketsOfficer.Get())
    {
        SortRenderers(officer->GetGameObject(), layer, nullptr);
    }
    if (GeneratorPanel* floor = _generatorPanel.Get())
    {
        if (Platform::Transform* fishes = floor->FishesParent())
        {
            SortRenderers(fishes->GetGameObject(), layer, nullptr);
        }
    }
    for (const Platform::Ref<TouchFishEffect>& effect : _touchEffects)
    {
        if (effect)
        {
            effect->SetSortingLayerId(layer);
        }
    }
    if (WalkerCharactersSpawner* walkers = _walkerCharactersSpawner.Get())
    {
        walkers->SetSortingLayer(layer);
    }
    SetCollectCanvasLayer(layer);
}

// The canvas takes a layer by name, so the id is translated with the layers currently in use.
void OpenedGeneratorPanel::SetCollectCanvasLayer(int32_t layer)
{
    if (Platform::UI::Canvas* collect = _collectCanvas.Get())
    {
        collect->SetSortingLayerName(std::string(Platform::Render::RenderPipeline::CurrentLayers().NameOf(layer)));
    }
}

// The subscriptions and the timer capture `this` and must not outlive the panel. The button
// listeners need no removal, since they go through Refs.
void OpenedGeneratorPanel::OnDestroy()
{
    _subscriptions.clear();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_effectEnd);
    }
}

void OpenedGeneratorPanel::Deserialize(const Platform::FieldReader& fields)
{
    _canvas.Read(fields, "_canvas");
    _collectCanvas.Read(fields, "_collectCanvas");
    _nameText.Read(fields, "_nameText");
    _iconImage.Read(fields, "_iconImage");
    _levelSlider.Read(fields, "_levelSlider");
    _levelSliderFillArea.Read(fields, "_levelSliderFillArea");
    _levelSliderCompletedArea.Read(fields, "_levelSliderCompletedArea");
    _levelText.Read(fields, "_levelText");
    _powerText.Read(fields, "_powerText");
    _upgradeInfoText.Read(fields, "_upgradeInfoText");
    _upgradeCostText.Read(fields, "_upgradeCostText");
    _upgradeButton.Read(fields, "_upgradeButton");
    _expandButton.Read(fields, "_expandButton");
    _boostUpgradeInfoText.Read(fields, "_boostUpgradeInfoText");
    _boostUpgradeCostText.Read(fields, "_boostUpgradeCostText");
    _boostUpgradeButton.Read(fields, "_boostUpgradeButton");
    _nextCollectSlider.Read(fields, "_nextCollectSlider");
    _nextCollectSliderFillArea.Read(fields, "_nextCollectSliderFillArea");
    _nextCollectConstantFillArea.Read(fields, "_nextCollectConstantFillArea");
    _nextCollectText.Read(fields, "_nextCollectText");
    _collectPanel.Read(fields, "_collectPanel");
    _facadeImage.Read(fields, "_facadeImage");
    _topShelfImage.Read(fields, "_topShelfImage");
    _bottomShelfImage.Read(fields, "_bottomShelfImage");
    _fishInteractor.Read(fields, "_fishInteractor");
    _levelMultiplierFlash.Read(fields, "_levelMultiplierFlash");
    _walkerCharactersSpawner.Read(fields, "_walkerCharactersSpawner");
    _ticketsOfficer.Read(fields, "_ticketsOfficer");
    _upgradeTooltip.Read(fields, "_upgradeTooltip");
    const Platform::SceneLayout* ripple = nullptr;
    // Replaced only when the asset can be read. If it stays null, CreateTouchEffects makes no
    // ripples and Touch has nothing to play.
    if (fields.ReadAsset("_touchEffectPrefab", ripple))
    {
        _touchEffectPrefab = ripple;
    }
}

} // namespace Game
