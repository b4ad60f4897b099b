#include "platform/ui/Canvas.h"

#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderFields.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SortingLayers.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/IUiHost.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiRenderPass.h"
#include "platform/ui/UiSlots.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

Canvas::Canvas()
{
    ClaimSlot(EComponentSlot::Canvas);
}

bool Canvas::IsNested() const
{
    for (const Transform* p = GetTransform().Parent(); p != nullptr; p = p->Parent())
    {
        if (CanvasOf(p->GetGameObject()) != nullptr)
        {
            return true;
        }
    }
    return false;
}

void Canvas::SetRenderMode(ECanvasRenderMode mode)
{
    _renderMode = mode;
    UiSystem::NoteCanvasChange();
    GetTransform().MarkLayoutDirty();
    Transform::CountLayoutMark();
    UpdateWorldRegistration();
}

void Canvas::SetSortingOrder(int order)
{
    Renderer::SetSortingOrder(order);
}

void Canvas::SetSortingLayerName(std::string layer)
{
    SetSortingLayerId(Render::RenderPipeline::CurrentLayers().IdOf(layer));
    _sortingLayer = std::move(layer);
}

float Canvas::ScaleFactor() const
{
    // A nested canvas lies in its root's space, so it draws at its root's scale.
    if (const auto* rect = GetTransform().AsRect())
    {
        if (const Canvas* root = NearestCanvas(rect->RootRect()); root != nullptr && root != this)
        {
            return root->ScaleFactor();
        }
    }
    if (_renderMode == ECanvasRenderMode::WorldSpace)
    {
        if (!_worldToScreen)
        {
            return 1.0f;
        }
        const Vector2 a = WorldRootToScreen({0.0f, 0.0f});
        const Vector2 b = WorldRootToScreen({1.0f, 0.0f});
        const float scale = std::hypot(b.x - a.x, b.y - a.y);
        return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
    }
    const float sx = static_cast<float>(_output.w) / std::max(1.0f, _referenceResolution.x);
    const float sy = static_cast<float>(_output.h) / std::max(1.0f, _referenceResolution.y);
    const float scale = std::min(sx, sy);
    return scale > 0.0f ? scale : 1.0f;
}

Vector2 Canvas::Size() const
{
    if (_renderMode == ECanvasRenderMode::WorldSpace)
    {
        if (const auto* rect = GetTransform().AsRect())
        {
            const Rect r = rect->GetRect();
            return {r.width, r.height};
        }
        return _referenceResolution;
    }
    const float scale = ScaleFactor();
    return {static_cast<float>(_output.w) / scale, static_cast<float>(_output.h) / scale};
}

void Canvas::FitTo(Render::SizeI output)
{
    _output = output;
    if (_renderMode != ECanvasRenderMode::ScreenSpace || IsNested())
    {
        return;
    }
    if (auto* rect = GetTransform().AsRect())
    {
        // The root's pivot is the canvas's bottom-left corner, so root space is canvas space.
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->SetPivot({0.0f, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeDelta(Size());
    }
}

Vector2 Canvas::RootToScreen(Vector2 point) const
{
    const Canvas* top = this;
    if (const auto* rect = GetTransform().AsRect())
    {
        if (Canvas* root = NearestCanvas(rect->RootRect()))
        {
            top = root;
        }
    }
    if (top->_renderMode == ECanvasRenderMode::WorldSpace)
    {
        return top->WorldRootToScreen(point);
    }
    const float scale = top->ScaleFactor();
    return {point.x * scale, static_cast<float>(top->_output.h) - point.y * scale};
}

bool Canvas::ScreenToRoot(Vector2 screen, Vector2& out) const
{
    const Canvas* top = this;
    if (const auto* rect = GetTransform().AsRect())
    {
        if (Canvas* root = NearestCanvas(rect->RootRect()))
        {
            top = root;
        }
    }
    if (top->_renderMode == ECanvasRenderMode::WorldSpace)
    {
        return top->WorldScreenToRoot(screen, out);
    }
    const float scale = top->ScaleFactor();
    out = {screen.x / scale, (static_cast<float>(top->_output.h) - screen.y) / scale};
    return true;
}

Render::RectF Canvas::RootRectToScreen(const Rect& rect) const
{
    const Vector2 a = RootToScreen({rect.x, rect.y});
    const Vector2 b = RootToScreen({rect.XMax(), rect.YMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

RootMapping::RootMapping(const Canvas& canvas)
{
    const Canvas* top = &canvas;
    if (const auto* rect = canvas.GetTransform().AsRect())
    {
        if (Canvas* root = NearestCanvas(rect->RootRect()))
        {
            top = root;
        }
    }
    if (top->_renderMode == ECanvasRenderMode::WorldSpace)
    {
        _worldToScreen = &top->_worldToScreen;
        _origin = top->GetTransform().Position();
        _rootScale = top->GetTransform().LocalScale();
        return;
    }
    _scale = top->ScaleFactor();
    _height = static_cast<float>(top->_output.h);
}

Render::RectF RootMapping::RectToScreen(const Rect& rect) const
{
    const Vector2 a = ToScreen({rect.x, rect.y});
    const Vector2 b = ToScreen({rect.XMax(), rect.YMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool RootMapping::RectToRoot(const Render::RectF& screen, Rect& out) const
{
    // Both mappings scale each axis and move it (a world canvas through a camera that does not
    // turn): two points tell them.
    const Vector2 origin = ToScreen({0.0f, 0.0f});
    const Vector2 unit = ToScreen({1.0f, 1.0f});
    const float sx = unit.x - origin.x;
    const float sy = unit.y - origin.y;
    if (!(std::abs(sx) > 0.0f) || !(std::abs(sy) > 0.0f) || !std::isfinite(sx) || !std::isfinite(sy))
    {
        return false;
    }
    const float x0 = (screen.x - origin.x) / sx;
    const float x1 = (screen.Right() - origin.x) / sx;
    const float y0 = (screen.y - origin.y) / sy;
    const float y1 = (screen.Bottom() - origin.y) / sy;
    out = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    return true;
}

std::optional<Render::RectF> Canvas::WorldBounds() const
{
    if (!_drawnBounds || _renderMode != ECanvasRenderMode::WorldSpace || GetTransform().IsDrawDirty()
        || !IsRootCanvas())
    {
        return std::nullopt;
    }
    // A canvas inside another lies in its root's space, and moves with whatever moves above it:
    // the root's mark tells of that (the root's drawing clears it after the cameras judged).
    const Canvas* top = this;
    if (const auto* rect = GetTransform().AsRect())
    {
        if (const Canvas* root = NearestCanvas(rect->RootRect()))
        {
            top = root;
        }
    }
    if (top != this && (top->_renderMode != ECanvasRenderMode::WorldSpace || top->GetTransform().IsDrawDirty()))
    {
        return std::nullopt;
    }
    // Root units become world units through the root's own scale, about its position.
    const Vector3 origin = top->GetTransform().Position();
    const Vector3 scale = top->GetTransform().LocalScale();
    const Rect& b = *_drawnBounds;
    const float x0 = origin.x + b.x * scale.x;
    const float x1 = origin.x + b.XMax() * scale.x;
    const float y0 = origin.y + b.y * scale.y;
    const float y1 = origin.y + b.YMax() * scale.y;
    return Render::RectF{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Vector2 Canvas::WorldRootToScreen(Vector2 point) const
{
    // Root units become world units through the root's own scale, about its position.
    const Vector3 origin = GetTransform().Position();
    const Vector3 scale = GetTransform().LocalScale();
    const Vector2 world{origin.x + point.x * scale.x, origin.y + point.y * scale.y};
    if (_worldToScreen)
    {
        return _worldToScreen(world);
    }
    return world;
}

bool Canvas::WorldScreenToRoot(Vector2 screen, Vector2& out) const
{
    if (!_screenToWorld)
    {
        return false;
    }
    const Vector2 world = _screenToWorld(screen);
    const Vector3 origin = GetTransform().Position();
    const Vector3 scale = GetTransform().LocalScale();
    if (scale.x == 0.0f || scale.y == 0.0f)
    {
        return false;
    }
    out = {(world.x - origin.x) / scale.x, (world.y - origin.y) / scale.y};
    return true;
}

void Canvas::SetWorldMapping(
    std::function<Vector2(Vector2)> worldToScreen, std::function<Vector2(Vector2)> screenToWorld)
{
    _worldToScreen = std::move(worldToScreen);
    _screenToWorld = std::move(screenToWorld);
}

void Canvas::Deserialize(const FieldReader& fields)
{
    // The sorting fields as every renderer reads them (a layer by name or id).
    Renderer::Deserialize(fields);
    if (fields.Has("sortingLayer"))
    {
        _sortingLayer = std::string(Render::RenderPipeline::CurrentLayers().NameOf(SortingLayerId()));
    }
    int mode = static_cast<int>(_renderMode);
    // 1 (a camera's screen) draws as the screen does.
    if (fields.ReadEnum("renderMode", mode, {"ScreenSpace", "ScreenSpaceCamera", "WorldSpace"}))
    {
        if (mode == 0 || mode == 1)
        {
            _renderMode = ECanvasRenderMode::ScreenSpace;
        }
        else if (mode == 2)
        {
            _renderMode = ECanvasRenderMode::WorldSpace;
        }
    }
    std::vector<float> reference;
    if (fields.Read("referenceResolution", reference))
    {
        if (reference.size() == 2 && reference[0] >= 1.0f && reference[1] >= 1.0f && reference[0] <= 100000.0f
            && reference[1] <= 100000.0f)
        {
            _referenceResolution = {reference[0], reference[1]};
        }
        else
        {
            fields.Error("field 'referenceResolution' must be [width, height] of positive sizes");
        }
    }
    fields.Read("overrideSorting", _overrideSorting);
    UiSystem::NoteCanvasChange();
    if (HasGameObject())
    {
        GetTransform().MarkLayoutDirty();
        Transform::CountLayoutMark();
    }
    UpdateWorldRegistration();
}

void Canvas::Draw(Render::RenderContext& context)
{
    IUiHost* host = UiHostOf(*this);
    if (_renderMode != ECanvasRenderMode::WorldSpace || !IsRootCanvas() || host == nullptr)
    {
        return;
    }
    Canvas* top = this;
    if (const auto* rect = GetTransform().AsRect())
    {
        if (Canvas* root = NearestCanvas(rect->RootRect()))
        {
            top = root;
        }
    }
    // Drawn through this camera; touches keep the mapping the interface gives them.
    auto savedTo = top->_worldToScreen;
    auto savedFrom = top->_screenToWorld;
    const Render::Camera& camera = context.GetCamera();
    const Render::SizeI output = context.Output();
    top->_worldToScreen = [&context](Vector2 world) {
        return context.ToScreen(world);
    };
    top->_screenToWorld = [&camera, output](Vector2 screen) {
        return camera.ScreenToWorld(screen, output);
    };
    UiSystem& ui = host->GetUi();
    UiDrawContext draw(&context.Device(), &context.Sprites());
    draw.SetOutput(output);
    draw.SetText(ui.Fonts(), &ui.RenderPass().GlyphPageTexturesForDrawing());
    draw.SetComposed(&ui.RenderPass().Composed());
    ui.DrawCanvas(*this, draw);
    top->_worldToScreen = std::move(savedTo);
    top->_screenToWorld = std::move(savedFrom);
}

void Canvas::UpdateWorldRegistration()
{
    const bool want = _enabled && _renderMode == ECanvasRenderMode::WorldSpace;
    if (want == _inWorld)
    {
        return;
    }
    _inWorld = want;
    if (want)
    {
        Renderer::OnEnable();
    }
    else
    {
        Renderer::OnDisable();
    }
}

void Canvas::OnEnable()
{
    if (IUiHost* host = UiHostOf(*this))
    {
        UiSystem& ui = host->GetUi();
        ui.Register(*this);
        FitTo(ui.OutputSize());
    }
    _enabled = true;
    UpdateWorldRegistration();
}

void Canvas::OnDisable()
{
    if (IUiHost* host = UiHostOf(*this))
    {
        host->GetUi().Unregister(*this);
    }
    _enabled = false;
    UpdateWorldRegistration();
}

Canvas* NearestCanvas(const Transform& transform)
{
    for (const Transform* t = &transform; t != nullptr; t = t->Parent())
    {
        if (auto* canvas = CanvasOf(t->GetGameObject()))
        {
            return canvas;
        }
    }
    return nullptr;
}

Canvas* DrawingCanvas(const Transform& transform)
{
    for (const Transform* t = &transform; t != nullptr; t = t->Parent())
    {
        if (auto* canvas = CanvasOf(t->GetGameObject()); canvas != nullptr && canvas->IsRootCanvas())
        {
            return canvas;
        }
    }
    return nullptr;
}

} // namespace Platform::UI
