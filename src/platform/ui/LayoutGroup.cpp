/*
 * Measures and places the children of row and column layouts, and walks the tree to rebuild them.
 * Changes to a layout element or group mark the transform; RebuildMarkedLayouts later follows
 * those marks, while RebuildLayouts visits active branches whether marked or not. Both go children
 * first, so a nested group has settled its own size before the group around it measures.
 * PreferredSizeOf and LayoutGroup::PreferredSize call each other down nested groups, and Rebuild
 * turns the sizes they report into anchors, sizes and positions.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFields.h"
#include "platform/ui/UiSlots.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace Platform::UI {

namespace {
// Picks the children that take part, in child order. PreferredSize and Rebuild both use it, so a
// group is measured with the same children it places.
std::vector<RectTransform*> LaidOutChildren(const Transform& parent)
{
    std::vector<RectTransform*> children;
    for (Transform* child : parent.Children())
    {
        auto* rect = child->AsRect();
        if (rect == nullptr || !child->GetGameObject().ActiveSelf() || !child->GetGameObject().IsAlive())
        {
            continue;
        }
        const LayoutElement* element = LayoutElementOf(child->GetGameObject());
        // A disabled element has no say: its child is laid out even when the element asks to be
        // ignored.
        if (element != nullptr && element->Enabled() && element->IgnoreLayout())
        {
            continue;
        }
        children.push_back(rect);
    }
    return children;
}

void Mix(uint64_t& hash, uint64_t value)
{
    // The result depends on the order of the values, so two children trading places give a
    // different hash.
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
}

void Mix(uint64_t& hash, float value)
{
    // Hashes the bits of the float. A plain conversion to an integer would drop the fraction and
    // make 10.2 and 10.7 look the same.
    Mix(hash, static_cast<uint64_t>(std::bit_cast<uint32_t>(value)));
}
} // namespace

void LayoutElement::SetIgnoreLayout(bool ignore)
{
    if (ignore != _ignoreLayout)
    {
        _ignoreLayout = ignore;
        Changed();
    }
}

void LayoutElement::SetPreferredWidth(float width)
{
    if (width != _preferredWidth)
    {
        _preferredWidth = width;
        Changed();
    }
}

void LayoutElement::SetPreferredHeight(float height)
{
    if (height != _preferredHeight)
    {
        _preferredHeight = height;
        Changed();
    }
}

void LayoutElement::OnEnable()
{
    // Being enabled decides whether the wishes and the ignore flag count at all, so switching it
    // either way needs a new layout.
    Changed();
}

void LayoutElement::OnDisable()
{
    Changed();
}

void LayoutElement::Changed()
{
    if (HasGameObject())
    {
        GetTransform().MarkLayoutDirty();
    }
}

void LayoutElement::Deserialize(const FieldReader& fields)
{
    fields.Read("ignoreLayout", _ignoreLayout);
    fields.Read("minWidth", _minWidth);
    fields.Read("minHeight", _minHeight);
    fields.Read("preferredWidth", _preferredWidth);
    fields.Read("preferredHeight", _preferredHeight);
    fields.Read("flexibleWidth", _flexibleWidth);
    fields.Read("flexibleHeight", _flexibleHeight);
    Changed();
}

// Settles each axis on its own: an enabled element's wish comes first, then an enabled group's or
// graphic's size, then the current rectangle. An element asking for width 120 and no height, on a
// graphic measuring 300 by 40, gives 120 by 40. An enabled group is asked instead of the graphic,
// never together with it.
Vector2 PreferredSizeOf(const RectTransform& rect)
{
    const GameObject& object = rect.GetGameObject();
    const Rect current = rect.GetRect();
    Vector2 size{current.width, current.height};
    bool haveX = false;
    bool haveY = false;
    if (const auto* element = LayoutElementOf(object); element != nullptr && element->Enabled())
    {
        // Zero is a real wish; a negative value leaves the axis to the sources below.
        if (element->PreferredWidth() >= 0.0f)
        {
            size.x = element->PreferredWidth();
            haveX = true;
        }
        if (element->PreferredHeight() >= 0.0f)
        {
            size.y = element->PreferredHeight();
            haveY = true;
        }
    }
    // Leaves before the group or graphic is measured, which for a group means walking its
    // children.
    if (haveX && haveY)
    {
        return size;
    }
    Vector2 wish;
    bool found = false;
    if (const auto* group = LayoutGroupOf(object); group != nullptr && group->Enabled())
    {
        wish = group->PreferredSize();
        found = true;
    }
    else if (const auto* graphic = GraphicOf(object); graphic != nullptr && graphic->Enabled())
    {
        found = graphic->PreferredSize(wish);
    }
    if (found)
    {
        size.x = haveX ? size.x : wish.x;
        size.y = haveY ? size.y : wish.y;
    }
    return size;
}

LayoutGroup::LayoutGroup(bool vertical)
    : _vertical(vertical)
{
    ClaimSlot(EComponentSlot::LayoutGroup);
}

void LayoutGroup::SetPadding(Padding padding)
{
    _padding = padding;
    MarkForRebuild();
}

void LayoutGroup::SetSpacing(float spacing)
{
    _spacing = spacing;
    MarkForRebuild();
}

void LayoutGroup::SetFit(bool width, bool height)
{
    _fitWidth = width;
    _fitHeight = height;
    MarkForRebuild();
}

void LayoutGroup::SetChildAlignment(EChildAlignment alignment)
{
    _alignment = alignment;
    MarkForRebuild();
}

void LayoutGroup::MarkForRebuild()
{
    // The flag gets Rebuild past its signature check, which does not cover padding, spacing or
    // alignment. The mark on the transform is what lets RebuildMarkedLayouts find this group.
    _dirty = true;
    if (HasGameObject())
    {
        GetTransform().MarkLayoutDirty();
    }
}

void LayoutGroup::OnEnable()
{
    MarkForRebuild();
}

void LayoutGroup::OnDisable()
{
    // What it asked of its parent's layout is asked no more.
    MarkForRebuild();
}

// Adds sizes along the main axis and takes the largest across it. In a column with spacing 10 and
// padding 5 on each side, children of 100 by 30 and 80 by 50 give 110 by 100. Without children the
// padding alone remains.
Vector2 LayoutGroup::PreferredSize() const
{
    const auto children = LaidOutChildren(GetTransform());
    float main = 0.0f;
    float cross = 0.0f;
    // A layout asks its children for their wishes only along the axes it controls; elsewhere
    // they keep (and count with) their own size.
    for (const RectTransform* child : children)
    {
        const Vector2 wish = PreferredSizeOf(*child);
        const Rect current = child->GetRect();
        const Vector2 size{_controlWidth ? wish.x : current.width, _controlHeight ? wish.y : current.height};
        const Vector3 scale = child->LocalScale();
        // The absolute scale is used, so a child mirrored with a scale of -1 still takes up room.
        const float w = size.x * std::fabs(scale.x);
        const float h = size.y * std::fabs(scale.y);
        main += _vertical ? h : w;
        cross = std::max(cross, _vertical ? w : h);
    }
    if (children.size() > 1)
    {
        main += _spacing * static_cast<float>(children.size() - 1);
    }
    const float horizontalPadding = _padding.left + _padding.right;
    const float verticalPadding = _padding.top + _padding.bottom;
    return _vertical ? Vector2{cross + horizontalPadding, main + verticalPadding}
                     : Vector2{main + horizontalPadding, cross + verticalPadding};
}

void LayoutGroup::Rebuild()
{
    auto* own = GetTransform().AsRect();
    if (own == nullptr)
    {
        return;
    }
    const auto children = LaidOutChildren(*own);
    std::vector<Vector2> preferred;
    preferred.reserve(children.size());
    // Fingerprint of the children, their order, their wishes and the group's own size. It catches
    // changes that arrive without the dirty flag, and lets an unchanged group return early.
    uint64_t signature = 0;
    for (const RectTransform* child : children)
    {
        preferred.push_back(PreferredSizeOf(*child));
        Mix(signature, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(child)));
        Mix(signature, preferred.back().x);
        Mix(signature, preferred.back().y);
    }
    const Rect before = own->GetRect();
    Mix(signature, before.width);
    Mix(signature, before.height);
    if (!_dirty && signature == _signature)
    {
        return;
    }
    _dirty = false;

    // Fitting must come before the inner room is worked out, because it changes the rectangle read
    // just below. Axis 0 is the width and axis 1 the height.
    if (_fitWidth || _fitHeight)
    {
        const Vector2 wish = PreferredSize();
        if (_fitWidth)
        {
            own->SetSizeWithCurrentAnchors(0, wish.x);
        }
        if (_fitHeight)
        {
            own->SetSizeWithCurrentAnchors(1, wish.y);
        }
    }
    const Rect rect = own->GetRect();
    // Padding larger than the rectangle leaves no room rather than a negative amount.
    const float innerWidth = std::max(0.0f, rect.width - _padding.left - _padding.right);
    const float innerHeight = std::max(0.0f, rect.height - _padding.top - _padding.bottom);
    const float innerMain = _vertical ? innerHeight : innerWidth;
    const float innerCross = _vertical ? innerWidth : innerHeight;
    const bool controlMain = _vertical ? _controlHeight : _controlWidth;
    const bool controlCross = _vertical ? _controlWidth : _controlHeight;
    const bool expandMain = _vertical ? _expandHeight : _expandWidth;
    const bool expandCross = _vertical ? _expandWidth : _expandHeight;

    // Here x is the size along the main axis and y the size across it, not width and height; both
    // are before the child's scale.
    std::vector<Vector2> sizes(children.size());
    float total = 0.0f;
    for (size_t i = 0; i < children.size(); i++)
    {
        const Rect current = children[i]->GetRect();
        float mainSize =
            controlMain ? (_vertical ? preferred[i].y : preferred[i].x) : (_vertical ? current.height : current.width);
        // A controlled child fills the inner room when expanding and otherwise gets its preferred
        // size; an uncontrolled one keeps its current size.
        float crossSize = controlCross ? (expandCross ? innerCross : (_vertical ? preferred[i].x : preferred[i].y))
                                       : (_vertical ? current.width : current.height);
        sizes[i] = {mainSize, crossSize};
        const Vector3 scale = children[i]->LocalScale();
        total += mainSize * std::fabs(_vertical ? scale.y : scale.x);
    }
    if (children.size() > 1)
    {
        total += _spacing * static_cast<float>(children.size() - 1);
    }
    // Spare room is shared equally: with 300 available and 240 used by three unscaled children,
    // each grows by 20. Children that need more than the room are not shrunk. The total then
    // equals the room, so alignment along this axis has nothing left to shift.
    if (controlMain && expandMain && total < innerMain && !children.empty())
    {
        const float extra = (innerMain - total) / static_cast<float>(children.size());
        for (auto& size : sizes)
        {
            size.x += extra;
        }
        total = innerMain;
    }
    // The nine alignments form a grid of three by three. MiddleRight is 5, so column 2 and row 1,
    // which become factors of 1 and 0.5.
    const int column = static_cast<int>(_alignment) % 3;
    const int row = static_cast<int>(_alignment) / 3;
    const float mainAlign = (_vertical ? row : column) * 0.5f;
    const float crossAlign = (_vertical ? column : row) * 0.5f;
    // Clamping the slack at zero makes overflowing children start at the padding and run past the
    // far end.
    float cursor = (_vertical ? _padding.top : _padding.left) + std::max(0.0f, innerMain - total) * mainAlign;

    for (size_t n = 0; n < children.size(); n++)
    {
        // Reversing changes just the order of placement; the children are still packed from the
        // same starting edge.
        const size_t i = _reverse ? children.size() - 1 - n : n;
        RectTransform* child = children[i];
        const Vector3 scale = child->LocalScale();
        const float mainSize = sizes[i].x;
        const float crossSize = sizes[i].y;
        const float mainScaled = mainSize * std::fabs(_vertical ? scale.y : scale.x);
        const float crossScaled = crossSize * std::fabs(_vertical ? scale.x : scale.y);
        // The slack is not clamped here: a centred child of 140 in a room of 100 starts 20 before
        // the padding edge and sticks out on both sides.
        const float crossStart = (_vertical ? _padding.left : _padding.top) + (innerCross - crossScaled) * crossAlign;
        // Children hang from the top-left corner: x grows right, y grows down.
        const float x = _vertical ? crossStart : cursor;
        const float y = _vertical ? cursor : crossStart;
        const float w = _vertical ? crossSize : mainSize;
        const float h = _vertical ? mainSize : crossSize;
        // With both anchors on one point the size delta is the child's full size, and positions
        // count from the parent's top-left corner.
        child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        child->SetSizeDelta({w, h});
        const Vector2 pivot = child->Pivot();
        const float ws = w * std::fabs(scale.x);
        const float hs = h * std::fabs(scale.y);
        // The position is that of the pivot, with y pointing up. A child at x 10 and y 20, sized
        // 100 by 40 with a centred pivot and no scaling, gets (60, -40).
        child->SetAnchoredPosition({x + ws * pivot.x, -(y + hs * (1.0f - pivot.y))});
        cursor += mainScaled + _spacing;
    }
    // What was just placed is the new normal: compare against it from now on.
    _signature = signature;
    // The first signature used the size before fitting. Hashing again with the fitted size, in the
    // same order of values, keeps the next call from seeing the group's own resize as a change.
    if (_fitWidth || _fitHeight)
    {
        const Rect after = own->GetRect();
        uint64_t fitted = 0;
        for (size_t i = 0; i < children.size(); i++)
        {
            Mix(fitted, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(children[i])));
            Mix(fitted, preferred[i].x);
            Mix(fitted, preferred[i].y);
        }
        Mix(fitted, after.width);
        Mix(fitted, after.height);
        _signature = fitted;
    }
}

void LayoutGroup::Deserialize(const FieldReader& fields)
{
    std::vector<float> padding;
    if (fields.Read("padding", padding))
    {
        // A list of another length is reported and leaves the padding as it was.
        if (padding.size() == 4)
        {
            _padding = {padding[0], padding[1], padding[2], padding[3]};
        }
        else
        {
            fields.Error("field 'padding' must be [left, right, top, bottom]");
        }
    }
    fields.Read("spacing", _spacing);
    int alignment = static_cast<int>(_alignment);
    if (ReadEnumRange(
            fields,
            "childAlignment",
            alignment,
            0,
            8,
            {"UpperLeft",
             "UpperCenter",
             "UpperRight",
             "MiddleLeft",
             "MiddleCenter",
             "MiddleRight",
             "LowerLeft",
             "LowerCenter",
             "LowerRight"}))
    {
        _alignment = static_cast<EChildAlignment>(alignment);
    }
    fields.Read("controlChildWidth", _controlWidth);
    fields.Read("controlChildHeight", _controlHeight);
    fields.Read("forceExpandWidth", _expandWidth);
    fields.Read("forceExpandHeight", _expandHeight);
    fields.Read("fitWidth", _fitWidth);
    fields.Read("fitHeight", _fitHeight);
    fields.Read("reverseArrangement", _reverse);
    MarkForRebuild();
}

void RebuildLayouts(Transform& root)
{
    if (!root.GetGameObject().ActiveSelf())
    {
        return;
    }
    // Cleared before the children are visited, so a mark set during the rebuild is not wiped
    // afterwards.
    root.ClearLayoutDirty();
    for (Transform* child : root.Children())
    {
        RebuildLayouts(*child);
    }
    if (auto* group = LayoutGroupOf(root.GetGameObject()); group != nullptr && group->Enabled())
    {
        group->Rebuild();
    }
}

bool RebuildMarkedLayouts(Transform& root)
{
    // The walk stops at an unmarked transform, so a marked one is reached only if its ancestors up
    // to the root are marked too.
    if (!root.IsLayoutDirty())
    {
        return false;
    }
    // A sleeping branch keeps its marks for when it wakes.
    if (!root.GetGameObject().ActiveSelf())
    {
        return true;
    }
    root.ClearLayoutDirty();
    bool waiting = false;
    for (Transform* child : root.Children())
    {
        // The call stands first on purpose: with the operands swapped, one sleeping child would
        // make the remaining siblings be skipped.
        waiting = RebuildMarkedLayouts(*child) || waiting;
    }
    if (auto* group = LayoutGroupOf(root.GetGameObject()); group != nullptr && group->Enabled())
    {
        group->Rebuild();
    }
    if (waiting)
    {
        // Puts the mark back on the path to the sleeping branch; without it a later pass would
        // stop here and not reach that branch once it wakes.
        root.KeepLayoutMark();
    }
    return waiting;
}

} // namespace Platform::UI
