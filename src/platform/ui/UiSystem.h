#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Rect.h"
#include "platform/scene/Transform.h"
#include "platform/ui/PointerEvents.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
class GameObject;
class LoadedScene;
class SceneSystem;
} // namespace Platform

namespace Platform::Input {
class InputSystem;
}

namespace Platform::Text {
class FontLibrary;
}

namespace Platform::UI {

class BindingTable;
class Canvas;
class Graphic;
class UiDrawContext;
class UiRenderPass;

/// What the game tells the interface dumps and test hooks of its open screens.
struct ScreenStackSource
{
    /// The open screens by name, the first opened first, the top one last.
    std::function<std::vector<std::string>()> openScreens;
    /// The name of the screen a node sits on.
    std::function<std::string(const GameObject&)> screenOf;
};

/// One graphic under a point, with the canvas that draws it.
struct RaycastHit
{
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

/// The interface of one engine: its canvases, the raycasts through them, the pointer events
/// sent to controls from the frame's touches, and the drawing of the screen canvases. A touch
/// goes to the top raycast target under it (an overlay blocks everything beneath it). Main
/// thread only.
class UiSystem final
{
public:
    /// Receives `active` (true at first, as left by the hooks before) and answers whether the
    /// interface may process this frame's touches; only the last hook's answer counts.
    using ProcessHook = std::function<bool(bool& active)>;

    UiSystem(Input::InputSystem& input, SceneSystem& scenes);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The interface made last and still alive, for the test hooks' lookups by path; components
    /// reach theirs through their host (`UiHostOf`).
    static UiSystem* Current();

    /// The fonts that lay out and draw its labels; null measures and draws no text.
    Text::FontLibrary* Fonts() const { return _fonts; }

    void SetFonts(Text::FontLibrary* fonts) { _fonts = fonts; }

    /// The operations its templates may bind controls to.
    BindingTable& GetBindings() { return *_bindings; }

    /// Where dumps and test hooks learn the game's open screens (nothing set: no screens).
    const ScreenStackSource& GetScreenStackSource() const { return _screenStack; }

    void SetScreenStackSource(ScreenStackSource source) { _screenStack = std::move(source); }

    /// The scenes its objects live in, the persistent one last.
    std::vector<LoadedScene*> AllScenes() const;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    /// The canvases drawn on their own, back to front: world canvases (by layer and order) are
    /// drawn by the cameras, so this lists the screen canvases by sorting order.
    std::vector<Canvas*> ScreenCanvases() const;
    std::vector<Canvas*> AllCanvases() const;

    /// Used by canvases whose mode or nesting changed: the list of screen canvases is made again.
    static void NoteCanvasChange();

    /// The output the interface is laid out for, window pixels (1080 x 1920 without a window).
    Render::SizeI OutputSize() const { return _output; }

    void SetOutputSize(Render::SizeI output);

    /// Every raycast target under a window point, the top one first.
    std::vector<RaycastHit> RaycastAll(Vector2 screen);
    /// The object of the top raycast target under a point, or null.
    GameObject* RaycastTop(Vector2 screen);

    /// Adds a hook that may keep the interface from processing the frame's touches.
    [[nodiscard]] Subscription AddProcessHook(ProcessHook hook);

    /// Distance in window pixels a press must travel before it becomes a drag.
    float DragThreshold() const { return _dragThreshold; }

    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    /// Fits the canvases to the output and rebuilds the layouts marked since the last pass;
    /// nothing at all when nothing was marked and the output kept its size.
    void Refresh();

    /// How many refreshes had something to lay out.
    uint64_t LayoutPasses() const { return _layoutPasses; }

    /// Called by the frame loop after the input of the frame was read: lays out, asks the
    /// hooks, and turns the touches into pointer events.
    void Process();

    /// A whole tap at a window point, through the same raycast and events as a player's tap:
    /// press and release at once. Answers the object that took the click, or null.
    GameObject* Tap(Vector2 screen);

    /// Sends the wheel's steps at a point to the scroll handler under it.
    void Scroll(Vector2 screen, float steps);

    /// Draws every screen canvas, lowest sorting order first.
    void Draw(UiDrawContext& context);
    /// Draws one canvas's tree.
    void DrawCanvas(Canvas& canvas, UiDrawContext& context);

    /// The overlay pass that draws the interface in the render pipeline.
    UiRenderPass& RenderPass() { return *_renderPass; }

    /// Whether the last frame's processing ran (no hook refused it).
    bool LastProcessRan() const { return _lastProcessRan; }

    /// Whether a touch is over an interface raycast target (on layers in `layerMask`).
    bool IsOverUi(Vector2 screen, uint32_t layerMask = 0xFFFFFFFFu);

private:
    struct ScreenCanvas
    {
        Canvas* canvas = nullptr;
        /// Its place among the registered canvases: equal orders draw in it.
        uint64_t registration = 0;
        int order = 0;
    };

    /// The screen canvases by sorting order, kept between calls.
    const std::vector<ScreenCanvas>& SortedScreenCanvases() const;

    struct PointerState
    {
        PointerEventData data;
        Ref<GameObject> pressed;
        Ref<GameObject> dragTarget;
        Ref<GameObject> hitAtPress;
        /// The handler of enter and exit events the pointer is over.
        Ref<GameObject> entered;
    };

    /// Sends exit and enter events when the pointer went from one handler to another.
    void Hover(PointerState& state, GameObject* hit);

    void Press(PointerState& state, Vector2 position);
    void Move(PointerState& state, Vector2 position);
    void Release(PointerState& state, Vector2 position, bool cancelled);
    bool RunHooks();

    Input::InputSystem& _input;
    Text::FontLibrary* _fonts = nullptr;
    UiSystem* _previous = nullptr;
    std::unique_ptr<UiRenderPass> _renderPass;
    std::unique_ptr<BindingTable> _bindings;
    ScreenStackSource _screenStack;
    SceneSystem& _scenes;
    std::vector<Ref<Canvas>> _canvases;
    Render::SizeI _output{1080, 1920};
    /// What the last layout pass was made for: the output and the count of layout marks.
    Render::SizeI _fittedOutput{0, 0};
    uint64_t _layoutMarksSeen = 0;
    uint64_t _layoutPasses = 0;
    mutable std::vector<ScreenCanvas> _screen;
    mutable std::pair<uint64_t, uint64_t> _screenKey{~uint64_t{0}, 0};
    std::map<int, PointerState> _pointers;

    struct Hook
    {
        uint64_t id = 0;
        ProcessHook hook;
    };

    /// Copied on change, so that a pass over the hooks needs no copy.
    struct HookList
    {
        std::shared_ptr<const std::vector<Hook>> list = std::make_shared<const std::vector<Hook>>();
    };

    std::shared_ptr<HookList> _hooks;
    uint64_t _nextHookId = 1;
    Ref<GameObject> _lastClicked;
    float _dragThreshold = 10.0f;
    bool _lastProcessRan = true;
};

/// Sends one event to the first object from `start` up that handles it; answers that object.
GameObject* ExecuteHierarchy(GameObject* start, EPointerEvent event, PointerEventData& data);
/// The first object from `start` up with an enabled handler of that event.
GameObject* FindHandler(GameObject* start, EPointerEvent event);

} // namespace Platform::UI
