/*
 * Runs the HUD's time-jump button as a cycle of pauses and showings driven by four countdown
 * timers. A pause timer that ends shows the button, and the showing timer that ends hides it and
 * starts the standard pause. Buying a time jump breaks into the cycle with a pause of its own. The
 * wait state keeps a repeated request from restarting the phase already under way, and each phase
 * stops the other timers before or as it starts its own. The cycle begins only once the game state
 * is initialized, and the first-time flow decides which pause comes first.
 */
#include "screens/offers/TimeJumpOffer.h"

#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "game/scene/screens/ScreenView.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateModule.h"
#include "game/state/ShopController.h"
#include "game/state/ShopModule.h"
#include "game/state/ShopSettings.h"
#include "game/state/TimeJump.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "screens/offers/PromotionScreens.h"
#include "screens/offers/WhenInitialized.h"

#include <algorithm>
#include <memory>

namespace Screens::Offers {

namespace {
constexpr std::string_view kLogClass = "TimeJumpOffer";

// Leaves `out` as it was when the key is absent or the asset can't be read as a T.
template <typename T>
void ReadModule(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
{
    T* module = nullptr;
    if (fields.Has(key) && fields.ReadAsset(key, module))
    {
        out = module;
    }
}

/// A delay from a template: whole seconds, at least one.
void ReadDelay(const Platform::FieldReader& fields, std::string_view key, int& out)
{
    if (fields.Read(key, out) && out < 1)
    {
        fields.Error("field '" + std::string(key) + "' should be at least 1 second");
        out = 1;
    }
}
} // namespace

// Static, so it outlives the view when a scene is replaced. If the engine's generation is 7, the
// first check stores 7, and a view in a later scene finds 7 again and knows it isn't the first.
uint64_t TimeJumpButtonView::s_checkedFtueRun = 0;

// These timers don't have the template's lengths yet. They exist so that the code that uses them
// without a null check, such as TimerShown and OnDestroy, works even before Start.
TimeJumpButtonView::TimeJumpButtonView()
    : _timerAfterFTUE(std::make_unique<Framework::CountdownTimer>())
    , _timerShown(std::make_unique<Framework::CountdownTimer>())
    , _timerStandardDelay(std::make_unique<Framework::CountdownTimer>())
    , _timerBoughtDelay(std::make_unique<Framework::CountdownTimer>())
{ }

TimeJumpButtonView::~TimeJumpButtonView() = default;

// Replaces the timers first, because a subscription belongs to one timer object and would be lost
// with the old ones. The button is then hidden before the module checks, which may start a pause
// right away.
void TimeJumpButtonView::Start()
{
    _timerAfterFTUE = std::make_unique<Framework::CountdownTimer>(true, _afterFtueDelay, false, 0);
    _timerShown = std::make_unique<Framework::CountdownTimer>(true, _shownDuration, false, 0);
    _timerStandardDelay = std::make_unique<Framework::CountdownTimer>(true, _standardDelay, false, 0);
    _timerBoughtDelay = std::make_unique<Framework::CountdownTimer>(true, _boughtDelay, false, 0);
    _shownEnd = _timerShown->OnTimeEnd().Subscribe([this]() {
        InitWait();
        HideButton();
    });
    _afterFtueEnd = _timerAfterFTUE->OnTimeEnd().Subscribe([this]() { Show(); });
    _standardEnd = _timerStandardDelay->OnTimeEnd().Subscribe([this]() { Show(); });
    _boughtEnd = _timerBoughtDelay->OnTimeEnd().Subscribe([this]() { Show(); });
    HideButton();
    CheckShopModuleInitializated();
    Game::GameStateModule* state = _gameStateModule.Get();
    if (state == nullptr)
    {
        Framework::Log::Warn(kLogClass, "No game state: the time-jump offer never shows");
        return;
    }
    WhenInitialized(*state, _gameStateInitialize, [this]() { CheckTutorialInitialized(); });
}

// Listens for purchases once the shop is ready. Without a shop the method does nothing, and the
// pauses still run without reacting to purchases.
void TimeJumpButtonView::CheckShopModuleInitializated()
{
    Game::ShopModule* shop = _shopModule.Get();
    if (shop == nullptr)
    {
        return;
    }
    auto subscribe = [this]() {
        if (Game::ShopModule* module = _shopModule.Get(); module != nullptr && module->Controller() != nullptr)
        {
            _purchase = module->Controller()->OnPurchaseTimeJump().Subscribe(
                [this](Game::TimeJump& jump, float multiplier) { CheckPurchasedCurrentTimeJump(jump, multiplier); });
        }
    };
    if (shop->IsInitialized())
    {
        subscribe();
        return;
    }
    // The helper is captured by value, since the local one is gone by the time the shop reports
    // that it is initialized.
    _shopInitialize = shop->OnInitialize().Subscribe([this, subscribe]() {
        _shopInitialize.Reset();
        subscribe();
    });
}

// Chooses the first pause. With the flow over, the first check of a run takes the standard pause
// and later ones the after-flow pause.
void TimeJumpButtonView::CheckTutorialInitialized()
{
    const uint64_t run = Platform::Engine::Current().Generation();
    if (Game::FtueStateController::IsLastStep())
    {
        if (s_checkedFtueRun == run)
        {
            _timerAfterFTUE->Start();
        }
        else
        {
            InitWait();
        }
    }
    // Must come after the comparison above, or the first scene would already look like a later
    // one. It is also set while the flow is still going, so the next scene counts as a later one.
    s_checkedFtueRun = run;
    const Game::GameStateModule* state = _gameStateModule.Get();
    if (Game::FtueStateController* ftue = state != nullptr ? state->FtueState() : nullptr)
    {
        _lastStep = ftue->OnLastStep().Subscribe([this]() { InitWaitFTUE(); });
    }
}

// Leaves the wait state alone, so neither InitWait nor Show is blocked by this pause.
void TimeJumpButtonView::InitWaitFTUE()
{
    _timerAfterFTUE->Start();
}

// The guard also covers the pause after a purchase, which uses the same state, so a call here
// can't swap that pause for the standard one.
void TimeJumpButtonView::InitWait()
{
    if (_waitState == WaitState::Waiting)
    {
        return;
    }
    _waitState = WaitState::Waiting;
    _timerAfterFTUE->Stop();
    _timerShown->Stop();
    _timerBoughtDelay->Stop();
    _timerStandardDelay->Start();
}

// Any of the three pause timers can lead here. All of them are stopped, so that none left running
// can fire during the showing.
void TimeJumpButtonView::Show()
{
    if (_waitState == WaitState::Showing)
    {
        return;
    }
    _waitState = WaitState::Showing;
    ShowButton();
    _timerAfterFTUE->Stop();
    _timerBoughtDelay->Stop();
    _timerStandardDelay->Stop();
    _timerShown->Start();
    WriteTimer();
}

// Unlike InitWait, this has no guard on the state: a purchase during the standard pause replaces
// it with the purchase pause. The arguments are ignored, so any time jump counts, not just the
// offered one.
void TimeJumpButtonView::CheckPurchasedCurrentTimeJump(Game::TimeJump& /*timeJump*/, float /*multiplier*/)
{
    // A purchase during the first-time flow leaves the offer's timers alone.
    if (!Game::FtueStateController::IsLastStep())
    {
        return;
    }
    _waitState = WaitState::Waiting;
    HideButton();
    _timerAfterFTUE->Stop();
    _timerShown->Stop();
    _timerStandardDelay->Stop();
    _timerBoughtDelay->Start();
}

// Does nothing when the button is hidden. A missing jump or popup is logged and nothing opens.
void TimeJumpButtonView::OpenOffer()
{
    if (!IsVisible())
    {
        return;
    }
    Game::ShopModule* shop = _shopModule.Get();
    Game::TimeJump* jump =
        shop != nullptr && shop->Settings() != nullptr ? shop->Settings()->GetTimeJumpByKey(_timeJump) : nullptr;
    Game::ScreenView* view = Game::ScreenView::Find(_popup);
    if (jump == nullptr || view == nullptr)
    {
        Framework::Log::Error(kLogClass, "No time jump '" + _timeJump + "' or no popup '" + _popup + "' to offer it");
        return;
    }
    // The callback keeps a Ref instead of the raw pointer and looks the jump up when it runs; if
    // the jump is gone, Setup is skipped.
    Platform::Ref<Game::TimeJump> offered(jump);
    view->Show<PromoteTimeJumpScreen>([offered](PromoteTimeJumpScreen& popup) {
        if (Game::TimeJump* live = offered.Get())
        {
            popup.Setup(*live, false, 1.0f);
        }
    });
}

// Reads the button object's own active flag, not the wait state. Without a button object it is
// false, so OpenOffer does nothing.
bool TimeJumpButtonView::IsVisible() const
{
    const Platform::GameObject* button = _button.Get();
    return button != nullptr && button->ActiveSelf();
}

void TimeJumpButtonView::ShowButton()
{
    if (Platform::GameObject* button = _button.Get())
    {
        button->SetActive(true);
    }
    SetUpdating(true);
}

// Stops the showing timer too, so a button hidden early by a purchase doesn't later trigger the
// end of a showing.
void TimeJumpButtonView::HideButton()
{
    _timerShown->Stop();
    if (Platform::GameObject* button = _button.Get())
    {
        button->SetActive(false);
    }
    SetUpdating(false);
}

void TimeJumpButtonView::OnUpdate()
{
    WriteTimer();
}

// Touches the label only when the formatted text differs from the last one written, although it is
// called every frame during a showing. A time below zero is written as zero.
void TimeJumpButtonView::WriteTimer()
{
    Platform::UI::Label* label = _timer.Get();
    if (label == nullptr)
    {
        return;
    }
    std::string text =
        Framework::BigNumbersHelper::FormatAsTime(std::max(_timerShown->TimeLeft(), 0.0), true, "s", "m", "h", "d");
    if (text != _shownText)
    {
        // Copied before the move on the next line, which leaves `text` without a usable value.
        _shownText = text;
        label->SetText(std::move(text));
    }
}

void TimeJumpButtonView::SetUpdating(bool updating)
{
    _listing.Set(*this, updating);
}

void TimeJumpButtonView::StopAll()
{
    _timerAfterFTUE->Stop();
    _timerShown->Stop();
    _timerStandardDelay->Stop();
    _timerBoughtDelay->Stop();
}

// The timers' and modules' callbacks capture this view, so the timers are stopped and each
// subscription is dropped here.
void TimeJumpButtonView::OnDestroy()
{
    SetUpdating(false);
    StopAll();
    _afterFtueEnd.Reset();
    _shownEnd.Reset();
    _standardEnd.Reset();
    _boughtEnd.Reset();
    _shopInitialize.Reset();
    _gameStateInitialize.Reset();
    _purchase.Reset();
    _lastStep.Reset();
}

// The delays read here take effect only when Start builds the timers from them.
void TimeJumpButtonView::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::UiBehaviour::Deserialize(fields);
    ReadModule(fields, "_gameStateModule", _gameStateModule);
    ReadModule(fields, "_shopModule", _shopModule);
    fields.Read("_timeJump", _timeJump);
    ReadDelay(fields, "_afterFtueDelay", _afterFtueDelay);
    ReadDelay(fields, "_shownDuration", _shownDuration);
    ReadDelay(fields, "_standardDelay", _standardDelay);
    ReadDelay(fields, "_boughtDelay", _boughtDelay);
    _button.Read(fields, "_button");
    _timer.Read(fields, "_timer");
    fields.Read("_popup", _popup);
}

} // namespace Screens::Offers
