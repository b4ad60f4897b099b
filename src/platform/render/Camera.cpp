/*
 * Converts between world units and output pixels for an orthographic view, and registers the
 * camera with the current render pipeline while it is enabled. The conversions start from the
 * pixel viewport and take one scale from its height, so the visible width follows from the aspect
 * ratio. The overloads without a size use the pipeline's output size.
 */
#include "platform/render/Camera.h"

#include "platform/io/FieldReader.h"
#include "platform/render/RenderFields.h"
#include "platform/render/RenderPipeline.h"

#include <algorithm>

namespace Platform::Render {

namespace {
constexpr float kMinOrthographicSize = 1e-4f;
}

void Camera::SetOrthographicSize(float size)
{
    // NaN fails this comparison and so takes the minimum too; the size stays positive because the
    // conversions divide by it.
    _orthographicSize = size > kMinOrthographicSize ? size : kMinOrthographicSize;
}

RectF Camera::PixelViewport(SizeI output) const
{
    return {
        _viewport.x * static_cast<float>(output.w),
        _viewport.y * static_cast<float>(output.h),
        _viewport.w * static_cast<float>(output.w),
        _viewport.h * static_cast<float>(output.h)};
}

float Camera::PixelsPerUnit(SizeI output) const
{
    // With the full viewport of a 1080 x 1920 output and size 5 this is 1920 / 10 = 192.
    return PixelViewport(output).h / (2.0f * _orthographicSize);
}

Vector2 Camera::WorldToScreen(Vector2 world, SizeI output) const
{
    const RectF view = PixelViewport(output);
    const float ppu = view.h / (2.0f * _orthographicSize);
    const Vector3 eye = GetTransform().Position();
    // The y term is subtracted because the axes point opposite ways: at 192 pixels per unit on a
    // 1920 high view, a point one unit above the eye lands at 960 - 192 = 768.
    return {view.x + view.w * 0.5f + (world.x - eye.x) * ppu, view.y + view.h * 0.5f - (world.y - eye.y) * ppu};
}

Vector2 Camera::ScreenToWorld(Vector2 screen, SizeI output) const
{
    const RectF view = PixelViewport(output);
    const float ppu = view.h / (2.0f * _orthographicSize);
    const Vector3 eye = GetTransform().Position();
    // A viewport without height gives no scale to divide by; the camera's own position is the
    // answer then.
    if (!(ppu > 0.0f))
    {
        return {eye.x, eye.y};
    }
    return {eye.x + (screen.x - view.x - view.w * 0.5f) / ppu, eye.y - (screen.y - view.y - view.h * 0.5f) / ppu};
}

RectF Camera::VisibleWorld(SizeI output) const
{
    const RectF view = PixelViewport(output);
    const float height = 2.0f * _orthographicSize;
    const float width = view.h > 0.0f ? height * view.w / view.h : 0.0f;
    const Vector3 eye = GetTransform().Position();
    return {eye.x - width * 0.5f, eye.y - height * 0.5f, width, height};
}

SizeI Camera::CurrentOutput() const
{
    return RenderPipeline::Current() != nullptr ? RenderPipeline::Current()->OutputSize() : SizeI{1080, 1920};
}

Vector2 Camera::WorldToScreen(Vector2 world) const
{
    return WorldToScreen(world, CurrentOutput());
}

Vector2 Camera::ScreenToWorld(Vector2 screen) const
{
    return ScreenToWorld(screen, CurrentOutput());
}

RectF Camera::VisibleWorld() const
{
    return VisibleWorld(CurrentOutput());
}

void Camera::Deserialize(const FieldReader& fields)
{
    float size = _orthographicSize;
    if (fields.Read("orthographicSize", size))
    {
        SetOrthographicSize(size);
    }
    fields.Read("depth", _depth);
    ReadColor(fields, "backgroundColor", _backgroundColor);
    fields.Read("clearBackground", _clearBackground);
    std::vector<float> viewport;
    // A list of another length leaves the viewport as it was. The clamping is done here only;
    // SetViewport stores what it is given.
    if (fields.Read("viewport", viewport) && viewport.size() == 4)
    {
        _viewport = {
            std::clamp(viewport[0], 0.0f, 1.0f),
            std::clamp(viewport[1], 0.0f, 1.0f),
            std::clamp(viewport[2], 0.0f, 1.0f),
            std::clamp(viewport[3], 0.0f, 1.0f)};
    }
}

void Camera::OnEnable()
{
    // A camera enabled while no pipeline is current is not added by this call.
    if (RenderPipeline* pipeline = RenderPipeline::Current())
    {
        pipeline->Add(*this);
    }
}

void Camera::OnDisable()
{
    if (RenderPipeline* pipeline = RenderPipeline::Current())
    {
        pipeline->Remove(*this);
    }
}

} // namespace Platform::Render
