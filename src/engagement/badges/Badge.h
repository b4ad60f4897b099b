#pragma once

#include "platform/core/Event.h"
#include "platform/scene/DataAsset.h"

#include <string>
#include <vector>

namespace Platform::UI {
class Image;
}

namespace Framework {
using Image = Platform::UI::Image;
}

namespace Engagement::Badges {

class BadgesGroup;
struct BadgeData;

/// Where a badge's panel sits on the badge screens.
struct UiTransformInfo
{
    float position[2] = {0.0f, 0.0f};
    float size[2] = {0.0f, 0.0f};
    float rotation = 0.0f;
    float noticePosition[2] = {0.0f, 0.0f};
};

/// A collectable achievement: locked, owned and not yet seen, or owned and seen. Earned only by
/// taking a `BadgeReward`. Fields: "_value" (the state an asset starts with), "_panelTransformInfo"
/// ({"position": [x, y], "size": [w, h], "rotation": deg, "noticePosition": [x, y]}). Main thread
/// only.
class Badge final : public Platform::DataAsset
{
public:
    static constexpr int BADGE_STATE_LOCK = 0;
    static constexpr int BADGE_STATE_OWNED_NEW = 1;
    static constexpr int BADGE_STATE_OWNED = 2;

    void Deserialize(const Platform::FieldReader& fields) override;

    BadgesGroup* Parent() const { return _parent.Get(); }

    int Value() const { return _value; }

    double OwnedTimestamp() const { return _ownedTimestamp; }

    bool Owned() const { return _value > 0; }

    const UiTransformInfo& PanelTransformInfo() const { return _panelTransformInfo; }

    std::string NameTerm() const { return "Badge_" + Key() + "_Name"; }

    std::string DescriptionTerm() const { return "Badge_" + Key() + "_Description"; }

    std::string Name() const;
    std::string Description() const;

    void SetImageIcon(Framework::Image& image) const;
    void SetImageIcon(const std::vector<Framework::Image*>& images) const;
    void SetImageLargeIcon(Framework::Image& image) const;
    void SetImageLargeIcon(const std::vector<Framework::Image*>& images) const;

    /// Owns a locked badge with that state and the time now; false (nothing changes) when it is
    /// already owned or the state is not an owned one.
    bool Own(int value = BADGE_STATE_OWNED_NEW);
    /// Sets the state (0 to 2); false when it is the same or out of range.
    bool SetValue(int value);

    void Setup(BadgesGroup* parent);
    /// Also restores the state and the owned time from a saved record (a bad state is ignored).
    void Setup(BadgesGroup* parent, const BadgeData& data);

    /// Raised by Own and SetValue with the badge and its previous state; not by a restore.
    Platform::Sink<Badge&, int> OnValueChange() { return Platform::Sink<Badge&, int>(_onValueChange); }

private:
    Platform::Ref<BadgesGroup> _parent;
    int _value = BADGE_STATE_LOCK;
    double _ownedTimestamp = 0.0;
    UiTransformInfo _panelTransformInfo;
    Platform::Event<Badge&, int> _onValueChange;
};

} // namespace Engagement::Badges
