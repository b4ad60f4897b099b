/*
 * Keeps, for each engine, the list of open screens in the order they were added and the identifier
 * of the current one. Views add a screen when it shows and remove it when it starts to hide; the
 * back action and the bulk hiding work from the end of the list. The list and the identifier are
 * separate: popups join the list without changing the identifier, which returns to Gameplay when
 * `Remove` empties the list.
 */
#include "game/scene/screens/ViewManager.h"

#include "game/scene/hud/NoticePanel.h"
#include "game/scene/screens/ScreenBehaviour.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
#include "services/audio/GameAudioController.h"

#include <algorithm>
#include <array>

namespace Game {

namespace {
// The position is the identifier: both lookups cast between index and `EScreen`, so the order must
// follow the enum.
constexpr std::array<std::string_view, 26> kScreenNames{
    "Gameplay",
    "GeneratorInfo",
    "FishInfo",
    "Shop",
    "SpecialImprovements",
    "Fishes",
    "Prestige",
    "TemporaryBoost",
    "SpinWheel",
    "Objectives",
    "Expansions",
    "DailyReward",
    "Settings",
    "Settings_Cloud",
    "Settings_Language",
    "Settings_Notifications",
    "Settings_Credits",
    "Settings_Statistics",
    "RateUs",
    "Deal",
    "PiggyBank",
    "WatchVideoRewarded",
    "SpecialEvent_Exit",
    "SpecialEvent_Enter",
    "SpecialEvent_Finalization",
    "ConfirmTermsOfUse"};
} // namespace

std::string_view ViewManager::ScreenName(EScreen id)
{
    const auto index = static_cast<size_t>(id);
    return index < kScreenNames.size() ? kScreenNames[index] : std::string_view("Unknown");
}

std::optional<ViewManager::EScreen> ViewManager::ScreenByName(std::string_view name)
{
    for (size_t i = 0; i < kScreenNames.size(); i++)
    {
        if (kScreenNames[i] == name)
        {
            return static_cast<EScreen>(i);
        }
    }
    return std::nullopt;
}

std::string ViewManager::NameOf(const ScreenBehaviour& screen)
{
    // Identifiers start at 0; -1 marks a popup, which goes by its object's name.
    if (screen._stackId >= 0)
    {
        return std::string(ScreenName(static_cast<EScreen>(screen._stackId)));
    }
    return screen.IsAlive() ? screen.GetGameObject().Name() : std::string("Gone");
}

namespace {
/// The stack a screen belongs to: its engine's. Null for a screen with no object, or when its
/// engine keeps no stack yet (nothing to take it off).
ScreenStack* StackOf(const ScreenBehaviour& screen, bool make)
{
    if (!screen.HasGameObject())
    {
        // No object means no host to ask, so the current engine's stack serves, or null without an
        // engine.
        return ScreenStack::Current();
    }
    Platform::HostStates& states = screen.Host().States();
    return make ? &states.Get<ScreenStack>() : states.Find<ScreenStack>();
}

const std::vector<ScreenBehaviour*> kNoScreens;
} // namespace

ScreenStack* ScreenStack::Current()
{
    return Platform::Engine::HasCurrent() ? &Of(Platform::Engine::Current()) : nullptr;
}

ScreenStack::~ScreenStack()
{
    // The engine goes: its holders hold nothing any more.
    for (CameraLock* lock : _lockHolders)
    {
        // A lock can outlive the stack, so its pointer back is cleared.
        lock->_heldIn = nullptr;
    }
}

ViewManager::EScreen ViewManager::CurrentScreen()
{
    const ScreenStack* stack = ScreenStack::Current();
    return stack == nullptr ? EScreen::Gameplay : stack->_current;
}

const std::vector<ScreenBehaviour*>& ViewManager::CurrentScreens()
{
    const ScreenStack* stack = ScreenStack::Current();
    return stack == nullptr ? kNoScreens : stack->_screens;
}

Platform::Sink<ViewManager::EScreen> ViewManager::OnScreenBeforeChange()
{
    return Platform::Sink<EScreen>(ScreenStack::Of(Platform::Engine::Current())._onScreenBeforeChange);
}

void ViewManager::SetCurrentScreen(EScreen screen)
{
    ScreenStack* stack = ScreenStack::Current();
    if (stack == nullptr || screen == stack->_current)
    {
        return;
    }
    // Raised before the change: listeners get the new identifier and still read the old one from
    // `CurrentScreen`.
    stack->_onScreenBeforeChange.Raise(screen);
    stack->_current = screen;
    NoticePanel::SetEnableNotices(CanShowNotices(screen));
}

void ViewManager::Add(ScreenBehaviour& screen, EScreen id)
{
    Add(screen);
    // Set after the plain `Add`, which resets it to -1.
    screen._stackId = static_cast<int32_t>(id);
    SetCurrentScreen(id);
}

void ViewManager::Add(ScreenBehaviour& screen)
{
    screen._stackId = -1;
    if (ScreenStack* stack = StackOf(screen, true))
    {
        stack->_screens.push_back(&screen);
    }
}

void ViewManager::Remove(ScreenBehaviour& screen)
{
    ScreenStack* stack = StackOf(screen, false);
    if (stack == nullptr)
    {
        return;
    }
    auto found = std::find(stack->_screens.begin(), stack->_screens.end(), &screen);
    // A screen that was never pushed, such as an overlay, ends here with the identifier untouched.
    if (found == stack->_screens.end())
    {
        return;
    }
    stack->_screens.erase(found);
    // With Shop open and a popup above it, closing the popup leaves Shop as the current
    // identifier; only an empty list brings Gameplay back here.
    if (stack->_screens.empty())
    {
        SetCurrentScreen(EScreen::Gameplay);
    }
}

// Called from the screen's destructor: it only drops the pointer and, unlike `Remove`, neither
// changes the identifier nor raises the event.
void ViewManager::Forget(const ScreenBehaviour& screen)
{
    if (ScreenStack* stack = StackOf(screen, false))
    {
        std::erase(stack->_screens, &screen);
    }
}

bool ViewManager::Back()
{
    const std::vector<ScreenBehaviour*>& screens = CurrentScreens();
    if (screens.empty())
    {
        return false;
    }
    // During a tutorial the back action is used up with a warning sound, and no screen is asked to
    // close.
    if (GameStateManager::IsTutorialActive())
    {
        if (auto* audio = Services::Audio::GameAudioController::Instance())
        {
            audio->PlayWarningSound();
        }
        return true;
    }
    screens.back()->Back();
    return true;
}

// Hides from the top down and stops at `screen`, which stays open; null matches nothing, so the
// walk covers the whole list. With A, B, C on the list and `screen` A, C is hidden at i = 3, B at
// i = 2, and the walk ends at A.
void ViewManager::HideUntil(const ScreenBehaviour* screen)
{
    const std::vector<ScreenBehaviour*>& screens = CurrentScreens();
    // A screen's Hide takes it off the list while the walk runs, so the index is read afresh.
    size_t i = screens.size();
    while (i > 0)
    {
        i = std::min(i, screens.size());
        if (i == 0)
        {
            break;
        }
        ScreenBehaviour* current = screens[i - 1];
        if (current == screen)
        {
            break;
        }
        current->Hide();
        i--;
    }
}

void ViewManager::HideUntil(const ScreenBehaviour* screen, EScreen id)
{
    HideUntil(screen);
    SetCurrentScreen(id);
}

void ViewManager::HideAll()
{
    HideUntil(nullptr);
    // Needed when the list was already empty, as nothing then resets the identifier.
    SetCurrentScreen(EScreen::Gameplay);
}

bool ViewManager::CanShowNotices(EScreen id)
{
    const auto value = static_cast<int32_t>(id);
    // False for 8, 19 and 20 alone, which `kScreenNames` lists as SpinWheel, Deal and PiggyBank;
    // 18 and 21 give true.
    return value > 20 || (value < 19 && value != 8);
}

void ViewManager::ResetForTests()
{
    if (ScreenStack* stack = ScreenStack::Current())
    {
        stack->_screens.clear();
        // Written directly, so no change event is raised.
        stack->_current = EScreen::Gameplay;
    }
    CameraLock::ReleaseAll();
    NoticePanel::SetEnableNotices(false);
}

void ViewManager::OnDestroy()
{
    if (ScreenStack* stack = Host().States().Find<ScreenStack>())
    {
        stack->_screens.clear();
    }
    CameraLock::ReleaseAll();
}

void ViewManager::InstallDumpSource(Platform::Engine& engine)
{
    Platform::UI::ScreenStackSource source;
    source.openScreens = [] {
        std::vector<std::string> names;
        for (const ScreenBehaviour* screen : CurrentScreens())
        {
            names.push_back(NameOf(*screen));
        }
        return names;
    };
    // A node sits on the nearest screen above it (open, or still closing), else on the game itself.
    source.screenOf = [](const Platform::GameObject& node) {
        // Starts at the node itself, so a screen's own object gives that screen.
        for (const Platform::Transform* t = &node.GetTransform(); t != nullptr; t = t->Parent())
        {
            if (const auto* screen = t->GetGameObject().GetComponent<ScreenBehaviour>())
            {
                return NameOf(*screen);
            }
        }
        return std::string(ScreenName(EScreen::Gameplay));
    };
    engine.GetUi().SetScreenStackSource(std::move(source));
}

} // namespace Game
