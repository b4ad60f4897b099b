/*
 * Fills a figure from a data asset: parts first, then the animations, whose timelines refer to
 * parts by index and so need the parts in place. Problems are reported on the entry they belong
 * to, which is then left out or given a default, and reading goes on with the rest. After a load,
 * part names are unique, a parent's index is lower than its child's, and keys and events are in
 * time order. The two Find methods are plain searches over the stored lists, and loading uses
 * FindPart for its own checks.
 */
#include "platform/animation/SkeletonData.h"

#include "platform/io/FieldReader.h"

#include <algorithm>
#include <cmath>

namespace Platform::Animation {

namespace {

// Names must match exactly, case included; anything else gives nullopt, and the caller then
// refuses the timeline.
std::optional<EPartProperty> ParseProperty(std::string_view name)
{
    struct Named
    {
        std::string_view name;
        EPartProperty property;
    };

    // A property added to the enum can be named in an asset only once it has a row here.
    static constexpr Named kNames[] = {
        {"x", EPartProperty::X},
        {"y", EPartProperty::Y},
        {"rotation", EPartProperty::Rotation},
        {"scaleX", EPartProperty::ScaleX},
        {"scaleY", EPartProperty::ScaleY},
        {"alpha", EPartProperty::Alpha},
        {"color", EPartProperty::Color},
        {"sprite", EPartProperty::Sprite}};
    for (const auto& named : kNames)
    {
        if (named.name == name)
        {
            return named.property;
        }
    }
    return std::nullopt;
}

bool Finite(double value)
{
    return std::isfinite(value);
}

} // namespace

// The pointer leads into _animations, so loading again or adding an animation can leave it
// dangling. Loading does not refuse repeated animation names; the first one is found.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const
{
    for (const auto& animation : _animations)
    {
        if (animation.name == name)
        {
            return &animation;
        }
    }
    return nullptr;
}

// The index is what PartData::parent and Timeline::part store. The -1 for "not found" is also the
// mark of a root part, which loading relies on for unknown parents.
int SkeletonData::FindPart(std::string_view name) const
{
    for (size_t i = 0; i < _parts.size(); i++)
    {
        if (_parts[i].name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SkeletonData::Deserialize(const FieldReader& fields)
{
    DataAsset::Deserialize(fields);
    // Loading again replaces the old figure instead of adding to it.
    _parts.clear();
    _animations.clear();
    for (const FieldReader& entry : fields.Items("parts"))
    {
        // One message covers all the parts beyond the limit. Timelines that name one of them are
        // refused further down.
        if (_parts.size() >= kMaxParts)
        {
            entry.Error("too many parts");
            break;
        }
        PartData part;
        // Compared with the parts kept so far, so of two parts with one name the first stays.
        if (!entry.Read("name", part.name) || part.name.empty() || FindPart(part.name) >= 0)
        {
            entry.Error("a part needs a name of its own");
            continue;
        }
        std::string parent;
        if (entry.Read("parent", parent) && !parent.empty())
        {
            // Only earlier parts can be found, and this one is not in the list yet, so a part
            // cannot be its own ancestor. With an unknown parent the part is still kept, as a
            // root.
            part.parent = FindPart(parent);
            if (part.parent < 0)
            {
                entry.Error("the parent \"" + parent + "\" is not listed before its child");
            }
        }
        entry.Read("sprite", part.sprite);
        entry.Read("x", part.position.x);
        entry.Read("y", part.position.y);
        entry.Read("rotation", part.rotation);
        entry.Read("scaleX", part.scale.x);
        entry.Read("scaleY", part.scale.y);
        entry.Read("order", part.order);
        std::string color;
        if (entry.Read("color", color))
        {
            if (auto parsed = Render::Color::ParseHex(color))
            {
                part.color = *parsed;
            }
            else
            {
                entry.Error("a colour should be #RRGGBB or #RRGGBBAA");
            }
        }
        // A number that is not finite costs the whole part, whereas a bad colour above only leaves
        // the default colour.
        if (!Finite(part.position.x) || !Finite(part.position.y) || !Finite(part.rotation) || !Finite(part.scale.x)
            || !Finite(part.scale.y))
        {
            entry.Error("a part's numbers should be finite");
            continue;
        }
        _parts.push_back(std::move(part));
    }
    // Counts over all timelines of all animations, so the limit is for the whole asset.
    size_t keys = 0;
    for (const FieldReader& entry : fields.Items("animations"))
    {
        AnimationData animation;
        if (!entry.Read("name", animation.name) || animation.name.empty())
        {
            entry.Error("an animation needs a name");
            continue;
        }
        for (const FieldReader& line : entry.Items("timelines"))
        {
            Timeline timeline;
            std::string partName;
            std::string property;
            line.Read("part", partName);
            line.Read("property", property);
            timeline.part = FindPart(partName);
            const auto parsed = ParseProperty(property);
            if (timeline.part < 0 || !parsed)
            {
                line.Error("a timeline needs a known part and property (\"" + partName + "\", \"" + property + "\")");
                continue;
            }
            timeline.property = *parsed;
            for (const FieldReader& key : line.Items("keys"))
            {
                // Keys refused further down have been counted too. The break leaves this timeline
                // with the keys it already has; each later timeline that has keys reports the
                // limit again at its first one and ends up empty.
                if (++keys > kMaxKeys)
                {
                    key.Error("too many keys");
                    break;
                }
                Keyframe frame;
                if (!key.Read("time", frame.time) || !Finite(frame.time) || frame.time < 0.0)
                {
                    key.Error("a key needs a time of 0 or more");
                    continue;
                }
                bool valid = true;
                if (timeline.property == EPartProperty::Sprite)
                {
                    valid = key.Read("value", frame.sprite);
                }
                else if (timeline.property == EPartProperty::Color)
                {
                    std::string text;
                    // A missing value and text that does not parse both end as nullopt, so one
                    // check covers them.
                    auto color = key.Read("value", text) ? Render::Color::ParseHex(text) : std::nullopt;
                    valid = color.has_value();
                    // White is just a filler here: a key without a valid colour is dropped below.
                    frame.color = color.value_or(Render::Color::White());
                }
                else
                {
                    valid = key.Read("value", frame.number) && Finite(frame.number);
                }
                if (!valid)
                {
                    key.Error("a key's value does not suit the property \"" + property + "\"");
                    continue;
                }
                std::string ease;
                if (key.Read("ease", ease))
                {
                    auto parsedEase = Tween::ParseEase(ease);
                    if (!parsedEase)
                    {
                        key.Error("unknown ease \"" + ease + "\"");
                    }
                    // An unknown ease does not cost the key, which is kept with a linear one.
                    frame.ease = parsedEase.value_or(Tween::EEase::Linear);
                }
                timeline.keys.push_back(std::move(frame));
            }
            // Keys may be listed in any order. The stable sort leaves those with equal times in
            // the order of the asset.
            std::stable_sort(timeline.keys.begin(), timeline.keys.end(), [](const Keyframe& a, const Keyframe& b) {
                return a.time < b.time;
            });
            // Leaving out empty timelines means that a loaded one has at least one key; back()
            // below needs that as well.
            if (!timeline.keys.empty())
            {
                // The length grows to the latest key or event: keys up to 1.5 s and an event at 2
                // s give 2 s.
                animation.duration = std::max(animation.duration, timeline.keys.back().time);
                animation.timelines.push_back(std::move(timeline));
            }
        }
        for (const FieldReader& item : entry.Items("events"))
        {
            AnimationEvent event;
            if (!item.Read("time", event.time) || !Finite(event.time) || event.time < 0.0
                || !item.Read("name", event.name))
            {
                item.Error("an event needs a time and a name");
                continue;
            }
            animation.duration = std::max(animation.duration, event.time);
            animation.events.push_back(std::move(event));
        }
        std::stable_sort(
            animation.events.begin(), animation.events.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
                return a.time < b.time;
            });
        // A stated duration can lengthen the animation but not cut it. If the last key is at 1.5
        // s, a value of 2 is taken, while a value of 1 is ignored without a message.
        double duration = animation.duration;
        if (entry.Read("duration", duration) && Finite(duration) && duration >= animation.duration)
        {
            animation.duration = duration;
        }
        _animations.push_back(std::move(animation));
    }
}

} // namespace Platform::Animation
