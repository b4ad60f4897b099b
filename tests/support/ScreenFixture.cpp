/*
 * Sets up the game's view manager and two layouts on a picture engine, then lets a test open one
 * screen by key and work on it. Open finds or makes the view, shows it, runs frames until it is
 * visible and lets its motion finish; the hooks it returns hold that view and the path of its
 * root. Within the fixture, frames run only through Advance, so the test decides when time passes.
 */
#include "support/ScreenFixture.h"

#include "app/GameTypes.h"
#include "game/scene/screens/Popup.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/io/Preferences.h"
#include "platform/scene/Scenes.h"
#include "screens/events/TermsOfUse.h"
#include "services/audio/GameAudioController.h"

#include <gtest/gtest.h>

namespace Testing {

namespace {
constexpr double kFrame = 1.0 / 60.0;
/// Longer than any opening motion of the house.
constexpr double kLongestOpen = 2.0;
} // namespace

// An empty path means the root itself; with root "A/B", the path "Panel" gives "A/B/Panel". Find,
// Read and Click check for an empty root first, as the result would otherwise start with a slash.
std::string ScreenHooks::PathOf(std::string_view path) const
{
    return path.empty() ? _root : _root + "/" + std::string(path);
}

Platform::GameObject* ScreenHooks::Find(std::string_view path) const
{
    return _root.empty() ? nullptr : Platform::UI::UiTestHooks::Find(PathOf(path));
}

std::optional<Platform::UI::NodeState> ScreenHooks::Read(std::string_view path) const
{
    return _root.empty() ? std::nullopt : Platform::UI::UiTestHooks::Read(PathOf(path));
}

Platform::UI::EClickResult ScreenHooks::Click(std::string_view path) const
{
    return _root.empty() ? Platform::UI::EClickResult::NotFound : Platform::UI::UiTestHooks::Click(PathOf(path));
}

ScreenFixture::ScreenFixture()
    : _pictures(TIDEMOOR_ASSETS_DIR)
{
    // Comes before the ViewManager component is added, so that the reset does not touch the one
    // made here.
    Game::ViewManager::ResetForTests();
    auto& engine = _pictures.Engine();
    App::RegisterGameTypes(engine);
    // A player who has accepted the terms: their popup would sit over every screen under test.
    engine.GetPreferences().SetInt(Screens::Events::TermsOfUse::kAcceptedKey, 1);
    auto& scenes = engine.GetScenes();
    engine.CreateGameObject("ViewManager", &scenes.Persistent()).AddComponent<Game::ViewManager>();
    for (const char* key : {"Hud", "Screens"})
    {
        auto* layout = engine.GetResources().Load<Platform::SceneLayout>(key);
        EXPECT_NE(layout, nullptr) << key;
        if (layout != nullptr)
        {
            scenes.Instantiate(*layout, scenes.Persistent());
        }
    }
    // The game's sounds, as the main scene has them (screens play theirs through it).
    Services::Audio::GameAudioController::Instance();
    Advance(kFrame);
}

ScreenFixture::~ScreenFixture()
{
    // The destructor's body runs before the members go, so the engine still exists during the
    // reset.
    Game::ViewManager::ResetForTests();
}

Game::ScreenView* ScreenFixture::ViewOf(std::string_view assetKey) const
{
    for (Platform::LoadedScene* scene : const_cast<ScreenFixture*>(this)->Engine().AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            auto* view = object->IsAlive() ? object->GetComponent<Game::ScreenView>() : nullptr;
            if (view != nullptr && view->AssetKey() == assetKey)
            {
                return view;
            }
        }
    }
    return nullptr;
}

ScreenHooks ScreenFixture::Open(std::string_view assetKey)
{
    Game::ScreenView* view = ViewOf(assetKey);
    if (view == nullptr)
    {
        Platform::GameObject* screens = Platform::UI::UiTestHooks::Find("Screens");
        EXPECT_NE(screens, nullptr) << "the screens list did not build";
        if (screens == nullptr)
        {
            return {};
        }
        // The last argument gives the object a RectTransform; without one the cast to a reference
        // below would throw.
        auto& object =
            Engine().CreateGameObject(std::string(assetKey) + "View", &Engine().GetScenes().Persistent(), true);
        object.GetTransform().SetParent(&screens->GetTransform());
        auto& rect = dynamic_cast<Platform::RectTransform&>(object.GetTransform());
        rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        view = &object.AddComponent<Game::ScreenView>();
        view->SetAssetKey(std::string(assetKey));
    }
    view->Show();
    // The screen may become visible some frames after Show; at 1/60 s a frame this gives up after
    // about 120.
    for (double t = 0.0; t < kLongestOpen && !view->IsVisible(); t += kFrame)
    {
        Advance(kFrame);
    }
    if (!view->IsVisible())
    {
        ADD_FAILURE() << "the screen " << assetKey << " did not open";
        return {};
    }
    const auto* popup = dynamic_cast<const Game::Popup*>(view->ScreenInstance());
    // A popup gets its own opening time, any other screen just the extra 0.05 s, which is three
    // frames.
    Advance((popup != nullptr ? popup->OpenDuration() : 0.0) + 0.05);
    return {view, Platform::UI::UiTestHooks::PathOf(view->ScreenInstance()->GetGameObject())};
}

std::vector<std::string> ScreenFixture::Problems() const
{
    std::vector<std::string> problems;
    for (const std::string& line : _log.Lines())
    {
        // The sink keeps the text without the severity, so the level is read from the tag in the
        // line.
        if (line.find("[ERROR]") != std::string::npos || line.find("[WARN]") != std::string::npos)
        {
            problems.push_back(line);
        }
    }
    return problems;
}

size_t ScreenFixture::LiveObjects()
{
    size_t live = 0;
    for (Platform::LoadedScene* scene : Engine().AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            live += object->IsAlive() ? 1 : 0;
        }
    }
    return live;
}

void ScreenFixture::PressBack()
{
    Engine().GetInput().InjectKey(Platform::Input::EKey::Back);
    Advance(kFrame);
}

void ScreenFixture::Advance(double seconds)
{
    // The 1e-9 absorbs rounding, so a whole number of frames does not gain one more: 0.05 s runs
    // three. A part frame is rounded up, so 0.02 s runs two.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame)
    {
        _pictures.Step(kFrame);
    }
}

std::filesystem::path ScreenFixture::StoredPictures()
{
    return std::filesystem::path(TIDEMOOR_TESTS_DIR) / "screens" / "pictures";
}

} // namespace Testing
