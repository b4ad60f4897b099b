#include "app/GameHost.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsController.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsModule.h"
#include "framework/pause/PauseManager.h"
#include "framework/rewards/RandomHelper.h"
#include "game/scene/bonus/Balloon.h"
#include "game/scene/street/WalkerCharacter.h"
#include "game/scene/street/WalkerCharactersSpawner.h"
#include "game/scene/tower/GeneratorsView.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/sdl/LetterboxDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/UiTestHooks.h"
#include "support/HeadlessGame.h"
#include "support/PictureCheck.h"
#include "support/TestEngine.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <SDL.h>
#include <nlohmann/json.hpp>

namespace {

const std::filesystem::path kStored = std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "pictures";

/// The whole game in a real SDL window (the dummy video driver when there is no display), on a
/// manual clock. The player's mouse is SDL events pushed into the window's event queue, read by the
/// back-end as a real window's are.
class WindowedPlay : public testing::Test
{
protected:
    /// The smallest window the game keeps.
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    void SetUp() override
    {
        // The same fishes, clock hands and walkers every run, for the pictures.
        Framework::RandomHelper::Seed(20261227);
        setenv("TZ", "UTC", 1);
        tzset();
        _wall.Set(_wall.UtcNowUnixSeconds() + 10.0 * 3600.0 + 10.0 * 60.0);
    }

    /// Opens the game in a window asked for at `width` x `height`.
    void Open(int width, int height)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        App::HostOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = _data.Path();
        // A player past the terms of use and the tutorials, so neither takes the clicks.
        Testing::HeadlessGame::AcceptTermsOfUse(_data.Path());
        Testing::HeadlessGame::LeaveTutorialsFinished(_data.Path());
        options.headless = false;
        options.timeSource = &_clock;
        options.wallClock = &_wall;
        options.inlineWorker = true;
        options.listenForDeepLinks = false;
        options.windowWidth = width;
        options.windowHeight = height;
        _host = std::make_unique<App::GameHost>(options);
        ASSERT_TRUE(_host->Boot());
        _backend = dynamic_cast<Platform::SdlBackend*>(&_host->GetEngine().Backend());
        ASSERT_NE(_backend, nullptr);
        ASSERT_TRUE(Testing::HeadlessGame::WaitUntilLoaded(*_host));
        for (int i = 0; i < 600 && _view == nullptr; i++)
        {
            _view = _host->GetEngine().FindObjectOfType<Game::GeneratorsView>();
            if (_view == nullptr || !_view->IsInitialized())
            {
                _view = nullptr;
                _host->Step();
            }
        }
        ASSERT_NE(_view, nullptr);
        ASSERT_NE(_view->DraggableCamera(), nullptr);
    }

    void TearDown() override
    {
        if (_host)
        {
            Testing::HeadlessGame::Quit(*_host);
        }
        _host.reset();
    }

    void Advance(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); i++)
        {
            _host->Step();
        }
    }

    Toolkit::VerticalDraggableCamera& Camera() const { return *_view->DraggableCamera(); }

    float CameraY() const { return Camera().GetTransform().Position().y; }

    /// Waits for the start-up glide to be over.
    void WaitForRest()
    {
        for (int i = 0; i < 600 && (Camera().IsMovingByItself() || !_glideSeen); i++)
        {
            _glideSeen = _glideSeen || Camera().IsAutoMoving();
            _host->Step();
        }
        ASSERT_FALSE(Camera().IsMovingByItself());
    }

    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    /// One notch of the wheel at a window point, with no move of the pointer before it.
    void Wheel(int x, int y, float notches)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = _backend->WindowId();
        event.wheel.y = static_cast<Sint32>(notches);
        event.wheel.preciseY = notches;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        event.wheel.mouseX = x;
        event.wheel.mouseY = y;
        Push(event);
    }

    void Button(Uint32 type, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = _backend->WindowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }

    /// A click as the mouse gives it: the pointer moves there, presses, and lets go a frame later.
    void Click(int x, int y)
    {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = _backend->WindowId();
        move.motion.x = x;
        move.motion.y = y;
        Push(move);
        Button(SDL_MOUSEBUTTONDOWN, x, y);
        _host->Step();
        Button(SDL_MOUSEBUTTONUP, x, y);
        _host->Step();
    }

    /// The centre of a node's rectangle on the screen.
    SDL_Point CentreOf(const std::string& path) const
    {
        const auto node = Platform::UI::UiTestHooks::Read(path);
        EXPECT_TRUE(node.has_value()) << path;
        if (!node)
        {
            return {-1, -1};
        }
        return {static_cast<int>(node->rect.x + node->rect.w / 2), static_cast<int>(node->rect.y + node->rect.h / 2)};
    }

    Economy::Generators::Generator& Guppies() const
    {
        return *_view->GeneratorsModule()->Controller()->Generators().at(0);
    }

    Testing::TempDir _data;
    Platform::ManualTimeSource _clock;
    Platform::ManualWallClock _wall;
    std::unique_ptr<App::GameHost> _host;
    Platform::SdlBackend* _backend = nullptr;
    Game::GeneratorsView* _view = nullptr;
    bool _glideSeen = false;
};

TEST_F(WindowedPlay, TheWheelMovesTheTowerWhereverThePointerIs)
{
    ASSERT_NO_FATAL_FAILURE(Open(kWidth, kHeight));
    WaitForRest();

    struct Place
    {
        const char* name;
        int x;
        int y;
    };

    // Over the tower, the counters at the top, the bar and the toggle at the bottom, a floor's
    // buttons and the window's corner; none of them with a move of the pointer first.
    const Place places[] = {
        {"the tower's middle", kWidth / 2, kHeight / 2},
        {"the counters", kWidth / 2, 20},
        {"the milestone bar", 60, kHeight - 25},
        {"the levels toggle", kWidth - 40, kHeight - 25},
        {"the top-left corner", 1, 1},
        {"a floor's buy button",
         CentreOf("Floor0_Guppies/ClosedPanel/BuyButton").x,
         CentreOf("Floor0_Guppies/ClosedPanel/BuyButton").y},
    };
    for (const Place& place : places)
    {
        const float before = CameraY();
        Wheel(place.x, place.y, 1.0f);
        Advance(0.5);
        EXPECT_GT(CameraY(), before + 0.1f) << "the wheel over " << place.name << " moves the tower up";
        Wheel(place.x, place.y, -1.0f);
        Advance(1.5);
        Camera().MoveTo({0.0f, before, Camera().GetTransform().Position().z});
        Advance(0.1);
    }
}

TEST_F(WindowedPlay, ABalloonTakesTheClickAtItsDrawnPlace)
{
    ASSERT_NO_FATAL_FAILURE(Open(kWidth, kHeight));
    WaitForRest();
    auto* elements = _host->GetEngine()
                         .GetResources()
                         .Load<Engagement::DynamicInteractiveElements::DynamicInteractiveElementsModule>(
                             "DynamicInteractiveElements");
    ASSERT_NE(elements, nullptr);
    ASSERT_NE(elements->Controller(), nullptr);
    // Balloons fly from the goldfish tank's first level on.
    _view->GeneratorsModule()->Controller()->Generators().at(1)->SetLevel(1);
    _host->Step();
    Game::Balloon* balloon = nullptr;
    for (int i = 0; i < 60 && balloon == nullptr; i++)
    {
        elements->Controller()->InvokeElement();
        _host->Step();
        balloon = _host->GetEngine().FindObjectOfType<Game::Balloon>();
    }
    ASSERT_NE(balloon, nullptr);
    int taps = 0;
    auto tapped = Engagement::DynamicInteractiveElements::DynamicInteractiveElement::OnInteract().Subscribe(
        [&taps](Engagement::DynamicInteractiveElements::DynamicInteractiveElement&) { taps++; });
    // Let it rise into the view, then click where it is drawn.
    const Platform::Render::Camera* camera = Camera().Camera();
    ASSERT_NE(camera, nullptr);
    Platform::Vector2 at;
    for (int i = 0; i < 60 * 30; i++)
    {
        _host->Step();
        const Platform::Vector3 world = balloon->RendererTransform()->Position();
        at = camera->WorldToScreen({world.x, world.y});
        if (at.y > kHeight * 0.3f && at.y < kHeight * 0.6f)
        {
            break;
        }
    }
    ASSERT_GT(at.y, kHeight * 0.3f);
    Click(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_EQ(taps, 1);
}

TEST_F(WindowedPlay, AClickDuringTheStartUpGlideStopsItAndBuysNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open(kWidth, kHeight));
    for (int i = 0; i < 600 && !Camera().IsAutoMoving(); i++)
    {
        _host->Step();
    }
    ASSERT_TRUE(Camera().IsAutoMoving()) << "the tower glides down to its ground floor at start";
    // Click the guppies' buy button as soon as it glides up clear of the bottom bar.
    SDL_Point buy{-1, -1};
    while (Camera().IsAutoMoving() && !(buy.y > 0 && buy.y < kHeight * 4 / 5))
    {
        _host->Step();
        buy = CentreOf("Floor0_Guppies/ClosedPanel/BuyButton");
    }
    ASSERT_TRUE(Camera().IsAutoMoving()) << "the buy button came into the window during the glide";
    Click(buy.x, buy.y);
    EXPECT_EQ(Guppies().Level(), 0u) << "the button gliding under the pointer does not take the click";
    EXPECT_FALSE(Camera().IsMovingByItself()) << "the click stops the glide";

    const SDL_Point still = CentreOf("Floor0_Guppies/ClosedPanel/BuyButton");
    Click(still.x, still.y);
    EXPECT_EQ(Guppies().Level(), 1u) << "at rest the button takes the click";
}

TEST_F(WindowedPlay, AWindowOutOfFocusOrMinimisedGoesOnEarningAndTheQuitStillPauses)
{
    ASSERT_NO_FATAL_FAILURE(Open(kWidth, kHeight));
    WaitForRest();
    const SDL_Point buy = CentreOf("Floor0_Guppies/ClosedPanel/BuyButton");
    Click(buy.x, buy.y);
    ASSERT_EQ(Guppies().Level(), 1u);
    ASSERT_EQ(Guppies().CurrencyStored(), 0.0) << "the first batch is on its way";
    Framework::PauseManager* pause = Framework::PauseManager::Instance();
    ASSERT_NE(pause, nullptr);
    int pauses = 0;
    auto paused = pause->OnPause().Subscribe([&pauses]() { pauses++; });
    auto window = [this](Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = _backend->WindowId();
        event.window.event = what;
        Push(event);
        _host->Step();
    };

    // Another window takes the focus, then the player minimises this one.
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(_host->GetEngine().Backend().RenderDevice(), nullptr) << "a minimised window draws nothing";
    Advance(3.0);
    EXPECT_FALSE(_host->GetEngine().GetApplication().IsPaused());
    EXPECT_EQ(pauses, 0);
    EXPECT_GT(Guppies().CurrencyStored(), 0.0) << "the tank filled out of sight";
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_NE(_host->GetEngine().Backend().RenderDevice(), nullptr);

    // Closing the window is the quit: the pause the saves and the reminders wait for.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    _host->Step();
    EXPECT_TRUE(_host->GetEngine().GetApplication().IsQuitting());
    EXPECT_EQ(pauses, 1);
}

struct WindowShape
{
    const char* name;
    int width;
    int height;
    /// The window the game keeps: the asked size, grown to the smallest it allows.
    int keptWidth;
    int keptHeight;
};

void PrintTo(const WindowShape& shape, std::ostream* out)
{
    *out << shape.name;
}

class WindowShapes : public WindowedPlay, public testing::WithParamInterface<WindowShape>
{ };

TEST_P(WindowShapes, ShowTheWholeTowerWithBarsAndTheirTapsLandOnIt)
{
    const WindowShape& shape = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(shape.width, shape.height));
    WaitForRest();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(_backend->WindowId()), &w, &h);
    EXPECT_EQ(w, shape.keptWidth);
    EXPECT_EQ(h, shape.keptHeight);
    // The picture keeps its shape: the interface is laid out for the fitted area alone.
    const Platform::Render::SizeI output = _host->GetEngine().GetUi().OutputSize();
    EXPECT_NEAR(static_cast<double>(output.w) / output.h, 1080.0 / 1920.0, 0.01);
    EXPECT_TRUE(output.w == w || output.h == h) << "it fills the window one way";

    // At either end of the tower the HUD leaves its floor clear.
    auto overlaps = [](const std::string& a, const std::string& b) {
        const auto x = Platform::UI::UiTestHooks::Read(a);
        const auto y = Platform::UI::UiTestHooks::Read(b);
        EXPECT_TRUE(x && y) << a << " or " << b;
        return x && y && x->rect.x < y->rect.x + y->rect.w && y->rect.x < x->rect.x + x->rect.w
            && x->rect.y < y->rect.y + y->rect.h && y->rect.y < x->rect.y + x->rect.h;
    };
    const float rest = CameraY();
    const float z = Camera().GetTransform().Position().z;
    Camera().MoveTo({0.0f, Camera().MaxSoftLimit(), z});
    Advance(0.1);
    for (const char* counter : {"HUD/TopBar/Coins", "HUD/TopBar/Pearls", "HUD/TopBar/Shells"})
    {
        EXPECT_FALSE(overlaps("Floor9_Whales/ClosedPanel/ClosedName", counter)) << counter;
    }
    Camera().MoveTo({0.0f, Camera().MinSoftLimit(), z});
    Advance(0.1);
    for (const char* bar : {"TowerHud/LevelsToggle", "TowerHud/GlobalPanel"})
    {
        EXPECT_FALSE(overlaps("Floor0_Guppies/ClosedPanel/BuyButton", bar)) << bar;
    }
    Camera().MoveTo({0.0f, rest, z});
    Advance(0.1);

    // A click lands where the button is drawn, across the bars; the F12 dump of a bug report
    // names it there too.
    const SDL_Point buy = CentreOf("Floor0_Guppies/ClosedPanel/BuyButton");
    const Platform::Render::RectI area = Platform::LetterboxDevice::Fit({w, h});
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = _backend->WindowId();
    key.key.keysym.sym = SDLK_F12;
    Push(key);
    _host->Step();
    bool dumped = false;
    for (const auto& entry : std::filesystem::directory_iterator(_data.Path()))
    {
        if (entry.path().filename().string().rfind("ui-dump-", 0) != 0)
        {
            continue;
        }
        std::ifstream in(entry.path());
        const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(dump.is_object() && dump.contains("nodes"));
        for (const auto& node : dump.at("nodes"))
        {
            if (node.value("path", std::string()) == "Floor0_Guppies/ClosedPanel/BuyButton")
            {
                const auto& rect = node.at("rect");
                EXPECT_NEAR(rect[0].get<float>() + rect[2].get<float>() / 2, buy.x + area.x, 1.0f);
                EXPECT_NEAR(rect[1].get<float>() + rect[3].get<float>() / 2, buy.y + area.y, 1.0f);
                dumped = true;
            }
        }
    }
    EXPECT_TRUE(dumped);
    Click(buy.x + area.x, buy.y + area.y);
    EXPECT_EQ(Guppies().Level(), 1u);
    Advance(1.5);
    // The tank's visitors walk on its floor, not in the sky beside it.
    Platform::GameObject* walkers = Platform::UI::UiTestHooks::Find("Floor0_Guppies/OpenedPanel/Walkers");
    ASSERT_NE(walkers, nullptr);
    auto* spawner = walkers->GetComponent<Game::WalkerCharactersSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_FALSE(spawner->Walkers().empty()) << "a visitor sets off as the tank opens";
    const auto floor = Platform::UI::UiTestHooks::Read("Floor0_Guppies/OpenedPanel");
    ASSERT_TRUE(floor.has_value());
    for (const Game::WalkerCharacter* walker : spawner->Walkers())
    {
        const Platform::Vector3 feet = walker->GetTransform().Position();
        const Platform::Vector2 at = Camera().Camera()->WorldToScreen({feet.x, feet.y});
        EXPECT_GE(at.y, floor->rect.y + floor->rect.h * 0.5f) << "in the floor's lower half";
        EXPECT_LE(at.y, floor->rect.y + floor->rect.h);
    }
    EXPECT_TRUE(Testing::MatchesStoredPicture(
        _host->GetEngine().Backend().RenderDevice()->ReadPixels(), kStored, std::string("Window") + shape.name));
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowShapes,
    testing::Values(
        WindowShape{"Tall", 360, 1200, 360, 1200},
        // Too low to read the labels: the window keeps the smallest height.
        WindowShape{"Wide", 900, 500, 900, 640}),
    [](const testing::TestParamInfo<WindowShape>& shape) { return std::string(shape.param.name); });

} // namespace
