#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace Platform::UI {
class Image;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Progress {

class MapScreen;
class PrestigeCounter;

/// One location reached on the prestige map: its picture and name and a counter per prestige it
/// takes; a completed location is drawn in gold. Fields: "_locationNameText", "_locationIcon",
/// "_backgroundImage", "_strokeImage", "_countersContainer". Main thread only.
class LocationPanel final : public Platform::Component
{
public:
    /// The gold of a completed location.
    static constexpr Platform::Render::Color kCompletedColor{1.0f, 1.0f, 0.1411765f, 1.0f};
    static constexpr double kGrowDuration = 0.5;
    static constexpr double kIconDuration = 0.2;
    static constexpr double kCounterStagger = 0.15;
    static constexpr double kCountersPause = 0.2;

    /// Places the panel and fills it from the location's state (completed or current).
    void Initialize(MapScreen& screen, int locationIndex);
    /// The location just reached: it grows in, then its icon pops; `onComplete` at the end.
    void InitializeWithAnimation(MapScreen& screen, int locationIndex, std::function<void()> onComplete);
    /// The new location's empty counters pop in one after another; `onComplete` at the end.
    void ShowPrestigeProgress(std::function<void()> onComplete);
    /// The prestige being made lights its counter; `onComplete` runs when it is lit (with the
    /// location's completion played on top when it was the last).
    void SetPrestigeProgress(bool lastOfLocation, int locationPrestiges, std::function<void()> onComplete);
    /// The location's completion: drawn in gold.
    void PlayProgressAnimation();

    int LocationIndex() const { return _locationIndex; }

    std::vector<PrestigeCounter*> Counters() const;

    bool IsCompletedLook() const { return _completed; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void Place(MapScreen& screen, int locationIndex);
    void AddCounters(int count, int unlocked);

    Platform::ComponentRef<Platform::UI::LocalizedText> _locationNameText;
    Platform::ComponentRef<Platform::UI::Image> _locationIcon;
    Platform::ComponentRef<Platform::UI::Image> _backgroundImage;
    Platform::ComponentRef<Platform::UI::Image> _strokeImage;
    Platform::ComponentRef<Platform::Transform> _countersContainer;
    Platform::Ref<MapScreen> _screen;
    int _locationIndex = -1;
    bool _completed = false;
    Platform::Tween::Sequence _animation;
};

} // namespace Screens::Progress
