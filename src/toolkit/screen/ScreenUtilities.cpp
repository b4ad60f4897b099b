/*
 * Adapts scene content to the screen and camera: it keeps the display awake, switches off what a
 * draggable camera cannot see, destroys objects on unwanted aspect ratios, sizes a world canvas to
 * the viewport and insets a panel to the safe area. The components work independently and share
 * only the helpers in the anonymous namespace. Visibility follows the camera's move event, the
 * aspect check runs once at start, and the canvas fit waits for a caller that supplies the camera.
 */
#include "toolkit/screen/ScreenUtilities.h"

#include "platform/app/Engine.h"
#include "platform/core/Application.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

#include <functional>

namespace Toolkit {

namespace {

// The canvas fit and the notch bars both express screen heights on this scale, whatever the real
// pixel height is.
constexpr float kReferenceHeight = 1920.0f;

// Without a pipeline a portrait size stands in. A pipeline may still report a zero size, so
// callers that divide by it check first.
Platform::Render::SizeI ScreenSize()
{
    if (auto* pipeline = Platform::Render::RenderPipeline::Current())
    {
        return pipeline->OutputSize();
    }
    return {1080, 1920};
}

// Touching edges count as overlap: a rectangle from x 0 to 5 overlaps one starting at x 5. Widths
// and heights must not be negative.
bool Overlaps(const Platform::Render::RectF& a, const Platform::Render::RectF& b)
{
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// Walks depth first, root included, and appends every component that is a T or derives from it.
// The list is a snapshot: children added later are not in it, and destroyed ones are skipped by
// testing the reference.
template <typename T>
void CollectBelow(Platform::Transform& root, std::vector<Platform::Ref<T>>& out)
{
    // A std::function gives the lambda a name through which it can call itself.
    std::function<void(Platform::Transform&)> walk = [&](Platform::Transform& at) {
        for (const auto& component : at.GetGameObject().Components())
        {
            if (auto* typed = dynamic_cast<T*>(component.get()))
            {
                out.emplace_back(typed);
            }
        }
        for (Platform::Transform* child : at.Children())
        {
            walk(*child);
        }
    };
    walk(root);
}

} // namespace

void NoSleep::Start()
{
    Platform::Engine::Current().GetApplication().SetKeepScreenOn(true);
}

void DisableOnOutOfCamera::Start()
{
    if (auto* pipeline = Platform::Render::RenderPipeline::Current())
    {
        if (Platform::Render::Camera* main = pipeline->MainCamera())
        {
            _draggableCamera = main->GetGameObject().GetComponent<VerticalDraggableCamera>();
        }
    }
    CollectBelow(GetTransform(), _renderers);
    CollectBelow(GetTransform(), _graphics);
    if (VerticalDraggableCamera* camera = _draggableCamera.Get())
    {
        // The handler captures this, so OnDestroy drops the subscription before the object goes
        // away.
        _cameraMove = camera->OnCameraMove().Subscribe([this]() { Refresh(); });
    }
}

void DisableOnOutOfCamera::OnDestroy()
{
    _cameraMove.Reset();
}

// Renderers are switched one by one, graphics as a group: with one of two renderers in view, that
// one is on, the other off, and all graphics on. With no renderer in view, all graphics go off.
void DisableOnOutOfCamera::Refresh()
{
    VerticalDraggableCamera* camera = _draggableCamera.Get();
    if (camera == nullptr || !camera->IsMovingCamera() || camera->Camera() == nullptr)
    {
        return;
    }
    const Platform::Render::RectF view = camera->Camera()->VisibleWorld();
    bool anyVisible = false;
    for (const auto& renderer : _renderers)
    {
        if (Platform::Render::Renderer* alive = renderer.Get())
        {
            const auto bounds = alive->WorldBounds();
            // A renderer without bounds counts as out of view; the test must come before the
            // dereference.
            const bool visible = bounds && Overlaps(*bounds, view);
            alive->SetEnabled(visible);
            anyVisible = anyVisible || visible;
        }
    }
    for (const auto& graphic : _graphics)
    {
        if (Platform::UI::Graphic* alive = graphic.Get())
        {
            alive->SetEnabled(anyVisible);
        }
    }
}

// Both limits are inclusive and each applies only when its flag is set. With a minimum of 0.5,
// 1080 by 1920 (0.5625) stays and 1080 by 2340 (about 0.46) does not.
bool AspectRatioDestroyer::Keeps(float aspectRatio) const
{
    return !(
        (_useMinAspectRatio && aspectRatio < _minAspectRatio) || (_useMaxAspectRatio && aspectRatio > _maxAspectRatio));
}

void AspectRatioDestroyer::Start()
{
    const Platform::Render::SizeI screen = ScreenSize();
    if (screen.h <= 0)
    {
        return;
    }
    if (!Keeps(static_cast<float>(screen.w) / static_cast<float>(screen.h)))
    {
        Platform::Engine::Current().Destroy(GetGameObject());
    }
}

void AspectRatioDestroyer::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_useMinAspectRatio", _useMinAspectRatio);
    fields.Read("_useMaxAspectRatio", _useMaxAspectRatio);
    fields.Read("_minAspectRatio", _minAspectRatio);
    fields.Read("_maxAspectRatio", _maxAspectRatio);
}

void FitWorldCanvasToScreen::Fit(const Platform::Render::Camera& camera)
{
    auto* rect = dynamic_cast<Platform::RectTransform*>(&GetTransform());
    const Platform::Render::RectF pixels = camera.PixelViewport(ScreenSize());
    // The negated comparisons also reject NaN, which "<= 0" would let through.
    if (rect == nullptr || !(pixels.h > 0.0f) || !(_referencePixelsPerUnit > 0.0f))
    {
        return;
    }
    const float k = kReferenceHeight / pixels.h;
    const float ppu = _referencePixelsPerUnit;
    Platform::Vector2 size = rect->SizeDelta();
    Platform::Vector3 position = rect->LocalPosition();
    if (_fitHeight)
    {
        // Paddings are in world units, so ppu turns them into pixels before k rescales. With 960
        // pixels, ppu 100 and one unit of padding in total, k is 2 and the height is 2 * (960 -
        // 100) = 1720.
        size.y = k * (pixels.h - (_paddingBotton + _paddingTop) * ppu);
        position.y = k * (_paddingTop - _paddingBotton) * ppu;
    }
    if (_fitWidth)
    {
        size.x = k * (pixels.w - (_paddingLeft + _paddingRight) * ppu);
        position.x = k * (_paddingRight - _paddingLeft) * ppu;
    }
    rect->SetLocalScale({1.0f / ppu, 1.0f / ppu, 1.0f});
    rect->SetSizeDelta(size);
    rect->SetLocalPosition(position);
}

void FitWorldCanvasToScreen::FitAndDestroy(const Platform::Render::Camera& camera)
{
    Fit(camera);
    // Removes only this component; the fitted rectangle stays.
    Platform::Engine::Current().Destroy(*this);
}

void FitWorldCanvasToScreen::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_fitWidth", _fitWidth);
    fields.Read("_paddingLeft", _paddingLeft);
    fields.Read("_paddingRight", _paddingRight);
    fields.Read("_fitHeight", _fitHeight);
    fields.Read("_paddingTop", _paddingTop);
    fields.Read("_paddingBotton", _paddingBotton);
    fields.Read("_referencePixelsPerUnit", _referencePixelsPerUnit);
}

void Notch::Awake()
{
    Refresh();
}

void Notch::Refresh()
{
    auto* panel = dynamic_cast<Platform::RectTransform*>(&GetTransform());
    const Platform::Render::SizeI screen = ScreenSize();
    if (panel == nullptr || screen.w <= 0 || screen.h <= 0)
    {
        return;
    }
    const auto width = static_cast<float>(screen.w);
    const auto height = static_cast<float>(screen.h);
    // Without a safe area from the device, a setting or a test, the screen has no insets.
    const Platform::ScreenArea area = Platform::Engine::Current().GetApplication().SafeArea().value_or(
        Platform::ScreenArea{0.0f, 0.0f, width, height});
    const std::array<float, 4> now{area.x, area.y, area.width, area.height};
    // The flag forces the first pass even if the area equals the stored initial value. Later calls
    // skip only the anchors; the bars are still updated.
    if (!_applied || now != _lastSafeArea)
    {
        _applied = true;
        _lastSafeArea = now;
        panel->SetAnchors(
            {area.x / width, area.y / height}, {(area.x + area.width) / width, (area.y + area.height) / height});
    }
    // Exact comparison works for the fallback area because it is built from these same floats.
    // With no insets the whole hierarchy is destroyed from its root, so nothing may touch the bars
    // afterwards.
    if (area.x == 0.0f && area.y == 0.0f && area.width == width && area.height == height)
    {
        Platform::Transform* root = &GetTransform();
        while (root->Parent() != nullptr)
        {
            root = root->Parent();
        }
        Platform::Engine::Current().Destroy(root->GetGameObject());
        return;
    }
    // Anchors are fractions of the screen: a 96 pixel inset on a 1920 pixel screen gives 0.05,
    // hence a bar of 96 units; on a 2400 pixel screen, 0.04 and 76.8.
    const float top = (1.0f - panel->AnchorMax().y) * kReferenceHeight;
    const float bottom = panel->AnchorMin().y * kReferenceHeight;
    Platform::RectTransform* topBar = _topNotch.Get();
    Platform::RectTransform* bottomBar = _bottomNotch.Get();
    float barWidth = 0.0f;
    if (topBar != nullptr)
    {
        topBar->SetSizeDelta({topBar->SizeDelta().x, top});
        topBar->SetAnchoredPosition({topBar->AnchoredPosition().x, top});
        // The bottom bar copies this width, so the top bar has to be handled first.
        barWidth = topBar->SizeDelta().x;
    }
    if (bottomBar != nullptr)
    {
        bottomBar->SetSizeDelta({barWidth, bottom});
        bottomBar->SetAnchoredPosition({bottomBar->AnchoredPosition().x, -bottom});
    }
}

void Notch::Deserialize(const Platform::FieldReader& fields)
{
    _topNotch.Read(fields, "_topNotch");
    _bottomNotch.Read(fields, "_bottomNotch");
}

} // namespace Toolkit
