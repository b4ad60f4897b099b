#include "platform/ui/UiSystem.h"

#include "platform/input/InputSystem.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiAction.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiRenderPass.h"
#include "platform/ui/UiSlots.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

namespace {
struct WalkState
{
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
    bool hasClip = false;
};

Rect Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax());
    const float y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

/// Applies the canvas group and the mask of a node to the state its children see; `area` is the
/// node's rectangle in its root's space (only asked for when the node has a mask).
template <typename RootArea>
WalkState Enter(const GameObject& object, const WalkState& parent, const RectTransform* rect, RootArea&& area)
{
    WalkState state = parent;
    if (const auto* group = CanvasGroupOf(object); group != nullptr && group->Enabled())
    {
        if (group->IgnoreParentGroups())
        {
            state.alpha = group->Alpha();
            state.blocksRaycasts = group->BlocksRaycasts();
        }
        else
        {
            state.alpha *= group->Alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
        }
    }
    if (const auto* mask = RectMaskOf(object); mask != nullptr && mask->Enabled() && rect != nullptr)
    {
        Rect inside = area();
        inside.x += mask->PaddingLeft();
        inside.y += mask->PaddingBottom();
        inside.width = std::max(0.0f, inside.width - mask->PaddingLeft() - mask->PaddingRight());
        inside.height = std::max(0.0f, inside.height - mask->PaddingBottom() - mask->PaddingTop());
        state.clip = state.hasClip ? Intersect(state.clip, inside) : inside;
        state.hasClip = true;
    }
    return state;
}

bool StartsOwnCanvas(const GameObject& object, const Canvas& drawing)
{
    const Canvas* canvas = CanvasOf(object);
    return canvas != nullptr && canvas != &drawing && canvas->Enabled() && canvas->IsRootCanvas();
}

void CollectHits(Transform& node, Canvas& canvas, const WalkState& parent, Vector2 point, std::vector<RaycastHit>& out)
{
    GameObject& object = node.GetGameObject();
    if (!object.ActiveSelf() || !object.IsAlive() || StartsOwnCanvas(object, canvas))
    {
        return;
    }
    const auto* rect = node.AsRect();
    const WalkState state = Enter(object, parent, rect, [rect] { return rect->RectInRoot(); });
    if (auto* graphic = GraphicOf(object);
        graphic != nullptr && graphic->Enabled() && graphic->RaycastTarget() && state.blocksRaycasts && rect != nullptr)
    {
        const Rect area = rect->RectInRoot();
        const bool insideClip = !parent.hasClip || parent.clip.Contains(point);
        if (insideClip && area.Contains(point) && graphic->AcceptsTouchAt(point))
        {
            out.push_back({graphic, &canvas});
        }
    }
    for (Transform* child : node.Children())
    {
        CollectHits(*child, canvas, state, point, out);
    }
}

/// Where a rectangle stands in its root's space, as `RectTransform` works it out (its rectangle,
/// pivot and scale in the root), found from its parent's placement in a few steps instead of a
/// walk up to the root for each node. The arithmetic is the same, term for term, so that the
/// drawing lands on the same pixels.
struct Placement
{
    /// `GetRect()`: the rectangle about its own pivot.
    Rect local;
    /// `PivotInRoot()`.
    Vector2 pivot;
    /// `ScaleInRoot()`.
    Vector2 scale{1.0f, 1.0f};
    /// Whether every local scale that `scale` multiplies is exactly 1.
    bool unitScales = true;

    Rect InRoot() const { return RectTransform::PlaceScaled(local, pivot, scale); }
};

/// The placement of a rectangle whose parent's placement is not known (where a walk starts).
Placement PlaceAlone(const RectTransform& rect)
{
    Placement placement;
    placement.local = rect.GetRect();
    placement.pivot = rect.PivotInRoot();
    placement.scale = rect.ScaleInRoot();
    placement.unitScales = RectOf(rect.Parent()) == nullptr;
    return placement;
}

/// The placement of a rectangle from its parent's (`parent` null: it is a root).
Placement Place(const RectTransform& rect, const Placement* parent)
{
    if (parent == nullptr)
    {
        Placement root;
        // A root stands on nothing: its anchors span nothing and its size is its size delta.
        const Vector2 size = rect.SizeDelta();
        const Vector2 pivot = rect.Pivot();
        root.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        return root;
    }
    const Rect& p = parent->local;
    const Vector2 anchorMin = rect.AnchorMin();
    const Vector2 anchorMax = rect.AnchorMax();
    const Vector2 sizeDelta = rect.SizeDelta();
    const Vector2 pivot = rect.Pivot();
    const Vector2 anchored = rect.AnchoredPosition();
    Placement placement;
    const float width = p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    const float height = p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    placement.local = {-pivot.x * width, -pivot.y * height, width, height};
    const float minX = p.x + anchorMin.x * p.width;
    const float maxX = p.x + anchorMax.x * p.width;
    const float minY = p.y + anchorMin.y * p.height;
    const float maxY = p.y + anchorMax.y * p.height;
    const Vector2 local{minX + (maxX - minX) * pivot.x + anchored.x, minY + (maxY - minY) * pivot.y + anchored.y};
    placement.pivot = {parent->pivot.x + local.x * parent->scale.x, parent->pivot.y + local.y * parent->scale.y};
    // The scale in the root multiplies the local scales from the node up; the product is the
    // parent's when the node's own is 1, and the node's own when all above are 1.
    const Vector3 own = rect.LocalScale();
    if (own.x == 1.0f && own.y == 1.0f)
    {
        placement.scale = parent->scale;
        placement.unitScales = parent->unitScales;
    }
    else
    {
        placement.scale = parent->unitScales ? Vector2{own.x, own.y} : rect.ScaleInRoot();
        placement.unitScales = false;
    }
    return placement;
}

/// What one drawing of a canvas's tree carries down: the canvas, its mapping to the window and
/// the draw context.
struct DrawWalk
{
    Canvas& canvas;
    RootMapping mapping;
    UiDrawContext& context;
    /// Whether the walk learns what its canvas covers (a world canvas, to be left out while it
    /// lies off the camera) and clears the draw marks of the nodes it visits.
    bool collect = false;
    /// What the graphics visited cover in the root space, once `covers` is set.
    Rect bounds;
    bool covers = false;
    /// Cleared when something's reach cannot be told.
    bool known = true;

    void Cover(const Rect& area)
    {
        if (!covers)
        {
            bounds = area;
            covers = true;
            return;
        }
        const float x0 = std::min(bounds.x, area.x);
        const float y0 = std::min(bounds.y, area.y);
        bounds = {x0, y0, std::max(bounds.XMax(), area.XMax()) - x0, std::max(bounds.YMax(), area.YMax()) - y0};
    }

    /// A graphic's reach in window pixels; a tenth of its size and a few pixels around it for
    /// a text laid out again at another scale.
    void CoverPixels(const Render::RectF& reach)
    {
        const float mx = reach.w * 0.1f + 4.0f;
        const float my = reach.h * 0.1f + 4.0f;
        Rect area;
        if (std::isfinite(reach.x) && std::isfinite(reach.y) && std::isfinite(reach.w) && std::isfinite(reach.h)
            && mapping.RectToRoot({reach.x - mx, reach.y - my, reach.w + 2.0f * mx, reach.h + 2.0f * my}, area))
        {
            Cover(area);
        }
        else
        {
            known = false;
        }
    }
};

/// Draws a node and its children; `parentPlacement` is the parent's placement when the parent is
/// a rectangle.
void DrawNode(
    Transform& node, const Placement* parentPlacement, const WalkState& parent, DrawWalk& walk, bool pathDirty,
    bool first = false)
{
    GameObject& object = node.GetGameObject();
    // Whether something moved here or above since the last drawing (a canvas of its own below
    // moved with it).
    const bool dirty = pathDirty || node.IsDrawDirty();
    if (walk.collect)
    {
        node.ClearDrawDirty();
    }
    if (!object.ActiveSelf() || !object.IsAlive())
    {
        return;
    }
    if (StartsOwnCanvas(object, walk.canvas))
    {
        if (walk.collect && dirty)
        {
            CanvasOf(object)->SetDrawnBounds(std::nullopt);
        }
        return;
    }
    const auto* rect = node.AsRect();
    Placement placement;
    if (rect != nullptr)
    {
        placement = first ? PlaceAlone(*rect) : Place(*rect, parentPlacement);
    }
    const WalkState state = Enter(object, parent, rect, [&placement] { return placement.InRoot(); });
    if (state.alpha <= 0.0f)
    {
        return;
    }
    UiDrawContext& context = walk.context;
    if (auto* graphic = GraphicOf(object); graphic != nullptr && graphic->Enabled() && rect != nullptr)
    {
        const Rect inRoot = placement.InRoot();
        const Render::RectF screen = walk.mapping.RectToScreen(inRoot);
        if (walk.collect)
        {
            // Whatever it shows now or may show without a mark: masks and fades aside.
            if (graphic->DrawsInsideRect())
            {
                walk.Cover(inRoot);
            }
            else if (const auto reach = graphic->DrawnExtent(context, screen))
            {
                walk.CoverPixels(*reach);
            }
            else
            {
                walk.known = false;
            }
        }
        if (graphic->DrawsInsideRect() ? !context.IsHidden(screen) : !context.IsClippedOut(screen))
        {
            graphic->Draw(context, screen, state.alpha);
        }
    }
    const bool pushes = state.hasClip && (!parent.hasClip || !(state.clip == parent.clip));
    if (pushes)
    {
        context.PushClip(walk.mapping.RectToScreen(state.clip));
    }
    const Placement* childParent = rect != nullptr ? &placement : nullptr;
    // The tree lies scattered over the heap and is cold by the time a frame draws it: asked for
    // together, the children's transforms, objects and lists of children arrive in the time of
    // one. (Written out here: a function of prefetches alone counts as pure and is dropped.)
    constexpr size_t kLine = 64;
    const std::vector<Transform*>& children = node.Children();
    for (const Transform* child : children)
    {
        for (size_t offset = 0; offset < sizeof(RectTransform); offset += kLine)
        {
            __builtin_prefetch(reinterpret_cast<const char*>(child) + offset);
        }
    }
    for (const Transform* child : children)
    {
        const char* childObject = reinterpret_cast<const char*>(&child->GetGameObject());
        for (size_t offset = 0; offset < sizeof(GameObject); offset += kLine)
        {
            __builtin_prefetch(childObject + offset);
        }
        __builtin_prefetch(child->Children().data());
    }
    for (Transform* child : children)
    {
        DrawNode(*child, childParent, state, walk, dirty);
    }
    if (pushes)
    {
        context.PopClip();
    }
}

/// Runs the handlers of one event on one object; answers whether there was one.
bool Execute(GameObject* object, EPointerEvent event, PointerEventData& data)
{
    if (object == nullptr || !object->IsAlive())
    {
        return false;
    }
    std::vector<Ref<Component>> handlers;
    for (const auto& component : object->Components())
    {
        auto* handler = dynamic_cast<IPointerHandler*>(component.get());
        if (handler != nullptr && component->IsAlive() && component->IsActiveAndEnabled() && handler->Handles(event))
        {
            handlers.emplace_back(component.get());
        }
    }
    for (auto& ref : handlers)
    {
        if (Component* component = ref.Get())
        {
            dynamic_cast<IPointerHandler*>(component)->OnPointerEvent(event, data);
        }
    }
    return !handlers.empty();
}
} // namespace

GameObject* FindHandler(GameObject* start, EPointerEvent event)
{
    for (GameObject* object = start; object != nullptr; object = object->GetTransform().Parent() != nullptr
             ? &object->GetTransform().Parent()->GetGameObject()
             : nullptr)
    {
        if (!object->IsAlive())
        {
            return nullptr;
        }
        for (const auto& component : object->Components())
        {
            auto* handler = dynamic_cast<IPointerHandler*>(component.get());
            if (handler != nullptr && component->IsAlive() && component->IsActiveAndEnabled()
                && handler->Handles(event))
            {
                return object;
            }
        }
    }
    return nullptr;
}

GameObject* ExecuteHierarchy(GameObject* start, EPointerEvent event, PointerEventData& data)
{
    GameObject* target = FindHandler(start, event);
    if (target != nullptr)
    {
        Execute(target, event, data);
    }
    return target;
}

namespace {
UiSystem* s_current = nullptr;
} // namespace

UiSystem::UiSystem(Input::InputSystem& input, SceneSystem& scenes)
    : _input(input)
    , _previous(s_current)
    , _renderPass(std::make_unique<UiRenderPass>(*this))
    , _bindings(std::make_unique<BindingTable>())
    , _scenes(scenes)
    , _hooks(std::make_shared<HookList>())
{
    s_current = this;
}

UiSystem::~UiSystem()
{
    if (s_current == this)
    {
        s_current = _previous;
    }
}

UiSystem* UiSystem::Current()
{
    return s_current;
}

std::vector<LoadedScene*> UiSystem::AllScenes() const
{
    std::vector<LoadedScene*> scenes = _scenes.LoadedScenes();
    scenes.push_back(&_scenes.Persistent());
    return scenes;
}

void UiSystem::Register(Canvas& canvas)
{
    for (const auto& ref : _canvases)
    {
        if (ref.Get() == &canvas)
        {
            return;
        }
    }
    _canvases.emplace_back(&canvas);
    NoteCanvasChange();
    // Its tree may hold changes made while it was away.
    canvas.GetTransform().MarkLayoutDirty();
    Transform::CountLayoutMark();
}

void UiSystem::Unregister(Canvas& canvas)
{
    std::erase_if(_canvases, [&canvas](const Ref<Canvas>& ref) { return !ref || ref.Get() == &canvas; });
    NoteCanvasChange();
}

std::vector<Canvas*> UiSystem::AllCanvases() const
{
    std::vector<Canvas*> canvases;
    for (const auto& ref : _canvases)
    {
        if (Canvas* canvas = ref.Get(); canvas != nullptr && canvas->IsActiveAndEnabled())
        {
            canvases.push_back(canvas);
        }
    }
    return canvases;
}

namespace {
uint64_t s_canvasChanges = 0;
} // namespace

void UiSystem::NoteCanvasChange()
{
    s_canvasChanges++;
}

std::vector<Canvas*> UiSystem::ScreenCanvases() const
{
    const auto& sorted = SortedScreenCanvases();
    std::vector<Canvas*> canvases;
    canvases.reserve(sorted.size());
    for (const ScreenCanvas& entry : sorted)
    {
        canvases.push_back(entry.canvas);
    }
    return canvases;
}

const std::vector<UiSystem::ScreenCanvas>& UiSystem::SortedScreenCanvases() const
{
    // Which canvases draw on the screen changes as canvases come and go, move or change mode;
    // their order is read afresh each time, and a list in order sorts in one pass.
    const std::pair<uint64_t, uint64_t> key{s_canvasChanges, Transform::ParentChanges()};
    if (key != _screenKey)
    {
        _screenKey = key;
        _screen.clear();
        uint64_t registration = 0;
        for (const auto& ref : _canvases)
        {
            Canvas* canvas = ref.Get();
            registration++;
            if (canvas == nullptr || !canvas->IsActiveAndEnabled())
            {
                continue;
            }
            Canvas* top = canvas;
            if (const auto* rect = canvas->GetTransform().AsRect())
            {
                top = NearestCanvas(rect->RootRect());
            }
            if (canvas->IsRootCanvas() && top != nullptr && top->RenderMode() == ECanvasRenderMode::ScreenSpace)
            {
                _screen.push_back({canvas, registration, 0});
            }
        }
    }
    for (ScreenCanvas& entry : _screen)
    {
        entry.order = entry.canvas->SortingOrder();
    }
    const auto before = [](const ScreenCanvas& a, const ScreenCanvas& b) {
        return a.order != b.order ? a.order < b.order : a.registration < b.registration;
    };
    for (size_t i = 1; i < _screen.size(); i++)
    {
        const ScreenCanvas moving = _screen[i];
        size_t j = i;
        for (; j > 0 && before(moving, _screen[j - 1]); j--)
        {
            _screen[j] = _screen[j - 1];
        }
        _screen[j] = moving;
    }
    return _screen;
}

void UiSystem::SetOutputSize(Render::SizeI output)
{
    if (output.w > 0 && output.h > 0)
    {
        _output = output;
    }
}

void UiSystem::Refresh()
{
    // Nothing was marked and the output kept its size: every layout stands as it was.
    if (Transform::LayoutMarks() == _layoutMarksSeen && _output == _fittedOutput)
    {
        return;
    }
    _fittedOutput = _output;
    _layoutPasses++;
    for (const auto& ref : _canvases)
    {
        if (Canvas* canvas = ref.Get(); canvas != nullptr && canvas->IsActiveAndEnabled())
        {
            canvas->FitTo(_output);
        }
    }
    // Marks made by this pass (a layout that moved a child) are for the next one.
    _layoutMarksSeen = Transform::LayoutMarks();
    for (const auto& ref : _canvases)
    {
        if (Canvas* canvas = ref.Get(); canvas != nullptr && canvas->IsActiveAndEnabled() && !canvas->IsNested())
        {
            RebuildMarkedLayouts(canvas->GetTransform());
        }
    }
}

std::vector<RaycastHit> UiSystem::RaycastAll(Vector2 screen)
{
    std::vector<RaycastHit> hits;
    std::vector<Canvas*> order = ScreenCanvases();
    std::reverse(order.begin(), order.end());
    // World canvases lie under every screen canvas; the highest order is nearest.
    std::vector<Canvas*> world;
    for (Canvas* canvas : AllCanvases())
    {
        if (canvas->IsRootCanvas() && std::find(order.begin(), order.end(), canvas) == order.end())
        {
            world.push_back(canvas);
        }
    }
    std::stable_sort(world.begin(), world.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder() > b->SortingOrder();
    });
    order.insert(order.end(), world.begin(), world.end());
    for (Canvas* canvas : order)
    {
        Vector2 point;
        if (!canvas->ScreenToRoot(screen, point))
        {
            continue;
        }
        std::vector<RaycastHit> local;
        WalkState start;
        // The groups and masks above a nested canvas still count.
        if (const Transform* parent = canvas->GetTransform().Parent())
        {
            const GroupState groups = GroupStateOf(*parent);
            start.alpha = groups.alpha;
            start.blocksRaycasts = groups.blocksRaycasts;
        }
        CollectHits(canvas->GetTransform(), *canvas, start, point, local);
        // Later in the tree is drawn on top.
        hits.insert(hits.end(), local.rbegin(), local.rend());
    }
    return hits;
}

GameObject* UiSystem::RaycastTop(Vector2 screen)
{
    const auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : &hits.front().graphic->GetGameObject();
}

bool UiSystem::IsOverUi(Vector2 screen, uint32_t layerMask)
{
    for (const RaycastHit& hit : RaycastAll(screen))
    {
        if ((layerMask & (1u << hit.graphic->GetGameObject().Layer())) != 0)
        {
            return true;
        }
    }
    return false;
}

Subscription UiSystem::AddProcessHook(ProcessHook hook)
{
    const uint64_t id = _nextHookId++;
    auto hooks = std::make_shared<std::vector<Hook>>(*_hooks->list);
    hooks->push_back({id, std::move(hook)});
    _hooks->list = std::move(hooks);
    std::weak_ptr<HookList> weak = _hooks;
    return Subscription([weak, id]() {
        if (auto owner = weak.lock())
        {
            auto remaining = std::make_shared<std::vector<Hook>>(*owner->list);
            std::erase_if(*remaining, [id](const Hook& h) { return h.id == id; });
            owner->list = std::move(remaining);
        }
    });
}

bool UiSystem::RunHooks()
{
    if (_hooks->list->empty())
    {
        return true;
    }
    // Hooks may come and go while they run: call those present at the start (a change makes a
    // new list, and this one stays alive while it runs).
    const std::shared_ptr<const std::vector<Hook>> hooks = _hooks->list;
    bool active = true;
    bool result = true;
    for (const Hook& hook : *hooks)
    {
        result = hook.hook(active);
    }
    return result;
}

void UiSystem::Press(PointerState& state, Vector2 position)
{
    state.data = PointerEventData{};
    state.data.position = position;
    state.data.pressPosition = position;
    state.data.eligibleForClick = true;
    GameObject* hit = RaycastTop(position);
    state.data.hit = hit;
    state.hitAtPress = hit;
    Hover(state, hit);
    GameObject* pressed = ExecuteHierarchy(hit, EPointerEvent::PointerDown, state.data);
    if (pressed == nullptr)
    {
        pressed = FindHandler(hit, EPointerEvent::PointerClick);
    }
    state.pressed = pressed;
    state.data.pressed = pressed;
    GameObject* drag = FindHandler(hit, EPointerEvent::InitializePotentialDrag);
    if (drag == nullptr)
    {
        drag = FindHandler(hit, EPointerEvent::BeginDrag);
    }
    state.dragTarget = drag;
    if (drag != nullptr)
    {
        Execute(drag, EPointerEvent::InitializePotentialDrag, state.data);
    }
}

void UiSystem::Move(PointerState& state, Vector2 position)
{
    PointerEventData& data = state.data;
    data.delta = {position.x - data.position.x, position.y - data.position.y};
    data.position = position;
    GameObject* drag = state.dragTarget.Get();
    if (drag != nullptr && !data.dragging)
    {
        const float dx = position.x - data.pressPosition.x;
        const float dy = position.y - data.pressPosition.y;
        if (std::sqrt(dx * dx + dy * dy) >= _dragThreshold)
        {
            data.dragging = true;
            data.dragged = drag;
            Execute(drag, EPointerEvent::BeginDrag, data);
            // A drag that goes elsewhere than the press ends the press without a click.
            if (GameObject* pressed = state.pressed.Get(); pressed != nullptr && pressed != drag)
            {
                Execute(pressed, EPointerEvent::PointerUp, data);
                state.pressed.Reset();
                data.pressed = nullptr;
            }
            data.eligibleForClick = false;
        }
    }
    if (data.dragging && (data.delta.x != 0.0f || data.delta.y != 0.0f))
    {
        Execute(state.dragTarget.Get(), EPointerEvent::Drag, data);
    }
    if (data.delta.x != 0.0f || data.delta.y != 0.0f)
    {
        Hover(state, RaycastTop(position));
    }
}

void UiSystem::Hover(PointerState& state, GameObject* hit)
{
    GameObject* handler = FindHandler(hit, EPointerEvent::PointerEnter);
    GameObject* previous = state.entered.Get();
    if (handler == previous)
    {
        return;
    }
    state.entered = handler;
    if (previous != nullptr)
    {
        Execute(previous, EPointerEvent::PointerExit, state.data);
    }
    if (handler != nullptr)
    {
        Execute(handler, EPointerEvent::PointerEnter, state.data);
    }
}

void UiSystem::Release(PointerState& state, Vector2 position, bool cancelled)
{
    if (!cancelled)
    {
        Move(state, position);
    }
    PointerEventData& data = state.data;
    GameObject* hit = cancelled ? nullptr : RaycastTop(data.position);
    data.hit = hit;
    if (GameObject* pressed = state.pressed.Get())
    {
        Execute(pressed, EPointerEvent::PointerUp, data);
        if (!cancelled && data.eligibleForClick && state.pressed.Get() != nullptr
            && FindHandler(hit, EPointerEvent::PointerClick) == pressed)
        {
            Execute(pressed, EPointerEvent::PointerClick, data);
            _lastClicked = pressed;
        }
    }
    if (data.dragging)
    {
        Execute(state.dragTarget.Get(), EPointerEvent::EndDrag, data);
    }
    // A lifted finger is over nothing any more.
    Hover(state, nullptr);
}

void UiSystem::Process()
{
    _renderPass->Update();
    if (Render::RenderPipeline* pipeline = Render::RenderPipeline::Current())
    {
        SetOutputSize(pipeline->OutputSize());
    }
    Refresh();
    const auto& touches = _input.Touches();
    // Forget pointers whose touch is gone without an end (the input was reset).
    for (auto it = _pointers.begin(); it != _pointers.end();)
    {
        const int finger = it->first;
        const bool present = std::any_of(
            touches.begin(), touches.end(), [finger](const Input::Touch& t) { return t.fingerId == finger; });
        it = present ? std::next(it) : _pointers.erase(it);
    }
    if (!_scenes.UiInputEnabled() || !RunHooks())
    {
        _lastProcessRan = false;
        return;
    }
    _lastProcessRan = true;
    for (const Input::Touch& touch : touches)
    {
        switch (touch.phase)
        {
            case Input::ETouchPhase::Began:
                Press(_pointers[touch.fingerId], touch.position);
                _pointers[touch.fingerId].data.fingerId = touch.fingerId;
                break;
            case Input::ETouchPhase::Moved:
            case Input::ETouchPhase::Stationary:
                if (auto it = _pointers.find(touch.fingerId); it != _pointers.end())
                {
                    Move(it->second, touch.position);
                }
                break;
            case Input::ETouchPhase::Ended:
            case Input::ETouchPhase::Canceled:
                if (auto it = _pointers.find(touch.fingerId); it != _pointers.end())
                {
                    Release(it->second, touch.position, touch.phase == Input::ETouchPhase::Canceled);
                    _pointers.erase(touch.fingerId);
                }
                break;
        }
    }
    if (_input.WheelDelta() != 0.0f)
    {
        Scroll(_input.PointerPosition(), _input.WheelDelta());
    }
}

GameObject* UiSystem::Tap(Vector2 screen)
{
    Refresh();
    PointerState state;
    state.data.fingerId = -1;
    _lastClicked.Reset();
    Press(state, screen);
    Release(state, screen, false);
    return _lastClicked.Get();
}

void UiSystem::Scroll(Vector2 screen, float steps)
{
    PointerEventData data;
    data.position = screen;
    data.scrollDelta = steps;
    data.hit = RaycastTop(screen);
    ExecuteHierarchy(data.hit, EPointerEvent::Scroll, data);
}

void UiSystem::Draw(UiDrawContext& context)
{
    Refresh();
    for (const ScreenCanvas& entry : SortedScreenCanvases())
    {
        DrawCanvas(*entry.canvas, context);
    }
}

void UiSystem::DrawCanvas(Canvas& canvas, UiDrawContext& context)
{
    WalkState start;
    if (const Transform* parent = canvas.GetTransform().Parent())
    {
        start.alpha = GroupStateOf(*parent).alpha;
    }
    context.SetScale(canvas.ScaleFactor());
    const bool collect = canvas.RenderMode() == ECanvasRenderMode::WorldSpace && canvas.IsRootCanvas();
    DrawWalk walk{canvas, RootMapping(canvas), context, collect, Rect{}, false, true};
    DrawNode(canvas.GetTransform(), nullptr, start, walk, false, true);
    if (walk.collect)
    {
        canvas.SetDrawnBounds(walk.known ? std::optional(walk.covers ? walk.bounds : Rect{}) : std::nullopt);
    }
}

} // namespace Platform::UI
