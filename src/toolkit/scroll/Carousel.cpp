/*
 * Treats the children of a container as pages and slides the container sideways to bring one of
 * them into view. Init has to run first, because it measures the offsets that jumps and scrolls
 * look up. A scroll sets _desiredIndex when it starts and _currentIndex only when it completes, so
 * the two differ while a move is running.
 */
#include "toolkit/scroll/Carousel.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"

#include <algorithm>
#include <cmath>

namespace Toolkit {

namespace {
constexpr double kPageDuration = 0.4;
} // namespace

void Carousel::Init()
{
    if (!_container)
    {
        if (Platform::GameObject* object = _containerObject.Get())
        {
            _container = dynamic_cast<Platform::RectTransform*>(&object->GetTransform());
        }
    }
    Platform::RectTransform* container = _container.Get();
    if (container == nullptr)
    {
        return;
    }
    _screenPositions.clear();
    for (const Platform::Transform* child : container->Children())
    {
        // A page placed by a layout group stands where its anchored position puts it.
        const auto* page = child->AsRect();
        const float placed = page != nullptr ? page->LocalPivotPosition().x : 0.0f;
        // The container moves opposite to its page: a child at local x 800 with no pivot offset is
        // shown with the container at -800.
        _screenPositions.push_back(-(child->LocalPosition().x + placed));
    }
    // Without pages the upper bound is held at 0, which keeps the clamp range valid and makes the
    // index 0.
    _currentIndex = std::clamp(_currentIndex, 0, std::max(0, static_cast<int>(_screenPositions.size()) - 1));
    _desiredIndex = _currentIndex;
    container->SetAnchoredPosition({PagePosition(_currentIndex), container->AnchoredPosition().y});
}

float Carousel::PagePosition(int index) const
{
    if (_screenPositions.empty())
    {
        return 0.0f;
    }
    return _screenPositions[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(_screenPositions.size()) - 1))];
}

void Carousel::SetCurrentIndex(int index)
{
    _currentIndex = index;
    _desiredIndex = index;
    if (Platform::RectTransform* container = _container.Get())
    {
        container->SetAnchoredPosition({PagePosition(index), container->AnchoredPosition().y});
    }
}

void Carousel::ScrollTo(int index, Callback callback)
{
    Platform::RectTransform* container = _container.Get();
    if (container == nullptr || _screenPositions.empty())
    {
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(_screenPositions.size()) - 1);
    _desiredIndex = index;
    const float target = PagePosition(index);
    double duration = kPageDuration;
    if (_scrollTween.IsActive())
    {
        _scrollTween.Kill();
        // The remaining share of a page's move; a move back to the page it came from has no
        // page distance to share, and takes the shortest time.
        const float span = target - PagePosition(_currentIndex);
        const float left = target - container->AnchoredPosition().x;
        // With pages at 0, -1000 and -2000, a move from page 0 redirected to page 2 at x -600 has
        // 1400 of 2000 left, so it takes 0.7 * 0.4 = 0.28 s.
        duration = span != 0.0f ? std::clamp(std::abs(left / span) * kPageDuration, 0.1, 1.0) : 0.1;
    }
    _onScrollBegin.Raise(*this, _currentIndex, index);
    _scrollTween = Platform::Tween::DoAnchorPosX(*container, target, duration);
    _scrollTween.OnComplete([this, callback = std::move(callback)]() {
        // Cleared before the event and the callback run, so a scroll started from either is not
        // taken for an interruption and gets the full page time.
        _scrollTween = {};
        const int from = _currentIndex;
        _currentIndex = _desiredIndex;
        _onScrollEnd.Raise(*this, from, _desiredIndex);
        if (callback)
        {
            callback();
        }
    });
}

void Carousel::MoveNext(Callback callback)
{
    // Counting from the desired page lets calls made during a move add up.
    if (_desiredIndex < static_cast<int>(_screenPositions.size()) - 1)
    {
        ScrollTo(_desiredIndex + 1, std::move(callback));
    }
    else if (callback)
    {
        callback();
    }
}

void Carousel::MovePrevious(Callback callback)
{
    if (_currentIndex > 0 && _desiredIndex > 0)
    {
        ScrollTo(_desiredIndex - 1, std::move(callback));
    }
}

void Carousel::Deserialize(const Platform::FieldReader& fields)
{
    _containerObject.Read(fields, "_container");
    fields.Read("_currentIndex", _currentIndex);
}

} // namespace Toolkit
