#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace Toolkit {

/// Pages sideways through the children of a container with animated moves of 0.4 s (a move
/// interrupted by another takes the remaining share of that, between 0.1 and 1 s). Fields:
/// "_container" (object name), "_currentIndex". Main thread only.
class Carousel final : public Platform::Component
{
public:
    using Callback = std::function<void()>;

    /// Takes the page positions from the children and shows the current page at once.
    void Init();

    Platform::RectTransform* Container() const { return _container.Get(); }

    void SetContainer(Platform::RectTransform* container) { _container = container; }

    int CurrentIndex() const { return _currentIndex; }

    int DesiredIndex() const { return _desiredIndex; }

    /// Shows that page at once: no move, no event.
    void SetCurrentIndex(int index);

    void ScrollTo(int index, Callback callback = {});
    /// The page after the one being moved to; on the last page only calls back.
    void MoveNext(Callback callback = {});
    /// The page before the one being moved to; nothing on the first page.
    void MovePrevious(Callback callback = {});

    bool IsMoving() const { return _scrollTween.IsActive(); }

    /// Raised with (carousel, from, to) when a move starts and when it completes.
    Platform::Sink<Carousel&, int, int> OnScrollBegin() { return Platform::Sink<Carousel&, int, int>(_onScrollBegin); }

    Platform::Sink<Carousel&, int, int> OnScrollEnd() { return Platform::Sink<Carousel&, int, int>(_onScrollEnd); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    /// The running move goes with the carousel: its completion would call into it.
    void OnDestroy() override { _scrollTween.Kill(); }

private:
    float PagePosition(int index) const;

    Platform::Ref<Platform::RectTransform> _container;
    Platform::ObjectRef _containerObject;
    int _currentIndex = 0;
    int _desiredIndex = 0;
    std::vector<float> _screenPositions;
    Platform::Tween::Tween _scrollTween;
    Platform::Event<Carousel&, int, int> _onScrollBegin;
    Platform::Event<Carousel&, int, int> _onScrollEnd;
};

} // namespace Toolkit
