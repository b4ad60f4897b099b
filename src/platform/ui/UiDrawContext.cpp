#include "platform/ui/UiDrawContext.h"

#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

namespace {
std::function<bool(std::string_view, Vector2&)>& SpriteSizeSlot()
{
    static std::function<bool(std::string_view, Vector2&)> s_provider;
    return s_provider;
}

std::function<bool(const Label&, Vector2&)>& MeasurerSlot()
{
    static std::function<bool(const Label&, Vector2&)> s_measurer;
    return s_measurer;
}

Render::RectI ToPixels(const Render::RectF& rect)
{
    const int x0 = static_cast<int>(std::floor(rect.x));
    const int y0 = static_cast<int>(std::floor(rect.y));
    const int x1 = static_cast<int>(std::ceil(rect.Right()));
    const int y1 = static_cast<int>(std::ceil(rect.Bottom()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
} // namespace

bool SpriteSize(std::string_view key, Vector2& out)
{
    const auto& provider = SpriteSizeSlot();
    return provider && provider(key, out);
}

void SetSpriteSizeProvider(std::function<bool(std::string_view key, Vector2& out)> provider)
{
    SpriteSizeSlot() = std::move(provider);
}

bool MeasureLabel(const Label& label, Vector2& out)
{
    const auto& measurer = MeasurerSlot();
    return measurer && measurer(label, out);
}

void SetLabelMeasurer(std::function<bool(const Label& label, Vector2& out)> measurer)
{
    MeasurerSlot() = std::move(measurer);
}

UiDrawContext::UiDrawContext(Render::IRenderDevice* device, Render::SpriteCache* sprites)
    : _device(device)
    , _sprites(sprites)
{ }

void UiDrawContext::FillRect(const Render::RectF& /*rect*/, Render::Color /*color*/)
{
    _draws++;
}

void UiDrawContext::DrawSprite(
    std::string_view /*key*/, const Render::RectF& /*rect*/, Render::Color /*color*/, Render::RectF /*uv*/)
{
    _draws++;
}

void UiDrawContext::DrawSliced(std::string_view /*key*/, const Render::RectF& /*rect*/, Render::Color /*color*/)
{
    _draws++;
}

void UiDrawContext::DrawLabel(const Label& /*label*/, const Render::RectF& /*rect*/, float /*alpha*/)
{
    _draws++;
}

void UiDrawContext::PushClip(const Render::RectF& rect)
{
    Render::RectI clip = ToPixels(rect);
    if (!_clips.empty())
    {
        clip = clip.Intersect(_clips.back());
    }
    _clips.push_back(clip);
}

void UiDrawContext::PopClip()
{
    if (!_clips.empty())
    {
        _clips.pop_back();
    }
}

bool UiDrawContext::IsClippedOut(const Render::RectF& rect) const
{
    if (_clips.empty())
    {
        return false;
    }
    return ToPixels(rect).Intersect(_clips.back()).IsEmpty();
}

} // namespace Platform::UI
