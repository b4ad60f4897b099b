#pragma once

#include "game/scene/screens/ScreenBehaviour.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/ui/UiTestHooks.h"
#include "support/PictureCheck.h"
#include "support/TestEngine.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

/// The UI test hooks on one screen: paths are taken from the screen's root object
/// ("Panel/Confirm"), and the screen itself can be asked whether it is still open.
class ScreenHooks
{
public:
    ScreenHooks() = default;

    ScreenHooks(Game::ScreenView* view, std::string root)
        : _view(view)
        , _root(std::move(root))
    { }

    /// The screen is built and visible.
    bool IsOpen() const { return _view != nullptr && _view->IsVisible(); }

    /// The live screen (null once released).
    Game::ScreenBehaviour* Screen() const { return _view != nullptr ? _view->ScreenInstance() : nullptr; }

    Platform::GameObject* Find(std::string_view path) const;
    std::optional<Platform::UI::NodeState> Read(std::string_view path) const;
    Platform::UI::EClickResult Click(std::string_view path) const;
    /// The full path of a node of the screen ("Screens/ExitConfirmationView/ExitConfirmation/Panel").
    std::string PathOf(std::string_view path) const;

private:
    Game::ScreenView* _view = nullptr;
    std::string _root;
};

/// The HUD and the screens of the main scene on the shipped assets, on a manual clock and the
/// picture surface, without the economy running: a screen test opens its screen by template key
/// and drives it through the hooks. Main thread only.
class ScreenFixture
{
public:
    ScreenFixture();
    ~ScreenFixture();

    /// Opens the screen of template `assetKey` through its view in the screens list (or a view
    /// made for it when the list has none) and steps past its opening motion. The hooks answer
    /// nothing when it did not open.
    ScreenHooks Open(std::string_view assetKey);

    /// The view of a template, or null.
    Game::ScreenView* ViewOf(std::string_view assetKey) const;

    /// The live objects of every loaded scene.
    size_t LiveObjects();

    /// Presses the back key for one frame.
    void PressBack();

    /// Runs frames of 1/60 s for `seconds`.
    void Advance(double seconds);

    /// Draws what the screen shows now.
    Platform::Render::PixelBuffer Draw() { return _pictures.Draw(); }

    Platform::Engine& Engine() { return _pictures.Engine(); }

    /// The errors and warnings logged since the fixture started (a misspelt field or binding of a
    /// screen's template is one).
    std::vector<std::string> Problems() const;

    /// Where the screens' stored pictures are.
    static std::filesystem::path StoredPictures();

private:
    CapturingLogSink _log;
    PictureEngine _pictures;
};

} // namespace Testing
