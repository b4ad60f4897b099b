/*
 * Keeps the tree of transforms and works out world positions and interface rectangles from local
 * values on demand. Three kinds of state hang on the tree: the kept world map is forgotten
 * downwards through the children, while layout and draw marks travel upwards through the parents.
 * Each of these walks stops at the first node already in the wanted state, so a flag set or
 * cleared out of step hides later changes from the rest of the branch. Rectangles are not stored:
 * every query recurses to the topmost rect transform, and code that writes the fields directly has
 * to do its own marking.
 */
#include "platform/scene/Transform.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {
// A missing key or fewer than two numbers leaves `out` untouched, and two numbers keep its z: a
// scale of [2, 2] over the default gives (2, 2, 1).
void ReadVector(const FieldReader& fields, std::string_view key, Vector3& out)
{
    std::vector<float> values;
    if (fields.Read(key, values) && values.size() >= 2)
    {
        out.x = values[0];
        out.y = values[1];
        out.z = values.size() >= 3 ? values[2] : out.z;
    }
}

// Shared by all transforms and only ever counted up, so a reader detects a change by comparing
// with the value it saw last.
uint64_t s_layoutMarks = 0;
uint64_t s_parentChanges = 0;

void ReadVector(const FieldReader& fields, std::string_view key, Vector2& out)
{
    std::vector<float> values;
    if (fields.Read(key, values) && values.size() >= 2)
    {
        out.x = values[0];
        out.y = values[1];
    }
}
} // namespace

void Transform::SetParent(Transform* parent)
{
    if (parent == _parent || parent == this)
    {
        return;
    }
    s_parentChanges++;
    // Layouts live in trees of interface transforms; the world's own moves concern none.
    const bool layouts = _isRect || RectOf(_parent) != nullptr || RectOf(parent) != nullptr;
    if (_parent != nullptr)
    {
        std::erase(_parent->_children, this);
        if (layouts)
        {
            // Done while `_parent` is still the old parent, whose child list has just become
            // shorter.
            _parent->MarkLayoutDirty();
        }
    }
    _parent = parent;
    ForgetWorld();
    if (_parent != nullptr)
    {
        _parent->_children.push_back(this);
    }
    // Whatever it carries is new to the canvases above, even when its own mark is old.
    _drawDirty = false;
    // The upward walk stops at a marked node, so without clearing the flag first an already marked
    // object would never tell its new parents.
    MarkDrawDirty();
    if (HasGameObject())
    {
        GetGameObject().RecomputeActive();
    }
    if (layouts)
    {
        // Its flag may be set from before: the new parents learn of it all the same.
        _layoutDirty = false;
        MarkLayoutDirty();
        ParentChanged();
    }
}

void Transform::ForgetWorld()
{
    // A child's map is kept only while its parents' maps are, so under a forgotten node there is
    // nothing left to forget.
    if (!_worldKnown)
    {
        return;
    }
    _worldKnown = false;
    for (Transform* child : _children)
    {
        child->ForgetWorld();
    }
}

void Transform::MarkDrawDirty()
{
    for (Transform* node = this; node != nullptr && !node->_drawDirty; node = node->_parent)
    {
        node->_drawDirty = true;
    }
}

void Transform::MarkLayoutDirty()
{
    // Comes before the early return because the two marks are cleared separately: a node may still
    // await layout although it has been drawn since.
    MarkDrawDirty();
    Transform* node = this;
    if (node->_layoutDirty)
    {
        return;
    }
    // Counts once per walk, not once per node marked.
    s_layoutMarks++;
    for (; node != nullptr && !node->_layoutDirty; node = node->_parent)
    {
        node->_layoutDirty = true;
    }
}

uint64_t Transform::LayoutMarks()
{
    return s_layoutMarks;
}

void Transform::CountLayoutMark()
{
    s_layoutMarks++;
}

uint64_t Transform::ParentChanges()
{
    return s_parentChanges;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    const Transform* oldParent = _parent;
    // Has to be taken before the parent changes. Only the position is preserved; local scale and
    // rotation stay as they are and now act under the new parent.
    const Vector3 world = Position();
    SetParent(parent);
    if (worldPositionStays && _parent != oldParent)
    {
        KeepPlace(oldParent);
        // A rect transform has been placed by KeepPlace through its anchored position; a plain one
        // gets its old world position back here.
        if (AsRect() == nullptr)
        {
            SetPosition(world);
        }
    }
}

void Transform::KeepPlace(const Transform* /*oldParent*/) { }

int Transform::SiblingIndex() const
{
    if (_parent == nullptr)
    {
        return 0;
    }
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (_parent == nullptr)
    {
        return;
    }
    auto& siblings = _parent->_children;
    std::erase(siblings, this);
    // The object is already out of the list, so the index is its final place: among four siblings
    // the largest is 3, and an index of 10 becomes 3.
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
    _parent->MarkLayoutDirty();
}

void Transform::SetAsLastSibling()
{
    if (_parent != nullptr)
    {
        // One past the last valid index, which SetSiblingIndex clamps to the end.
        SetSiblingIndex(static_cast<int>(_parent->_children.size()));
    }
}

// Walks from the nearest parent outwards, applying scale, then rotation, then translation at each.
// A local (1, 0) under a parent at (10, 0) with scale 2 and rotation 90 becomes (2, 0), then (0,
// 2), then (10, 2).
Vector3 Transform::Position() const
{
    Vector3 position = _localPosition;
    for (const Transform* p = _parent; p != nullptr; p = p->_parent)
    {
        const float x = position.x * p->_localScale.x;
        const float y = position.y * p->_localScale.y;
        if (p->_localRotation == 0.0f)
        {
            // Most parents do not turn: no trigonometry for them.
            position = {
                p->_localPosition.x + x, p->_localPosition.y + y, p->_localPosition.z + position.z * p->_localScale.z};
            continue;
        }
        const float radians = p->_localRotation * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        position = {
            p->_localPosition.x + x * c - y * s,
            p->_localPosition.y + x * s + y * c,
            p->_localPosition.z + position.z * p->_localScale.z};
    }
    return position;
}

void Transform::SetPosition(Vector3 world)
{
    ForgetWorld();
    if (_parent == nullptr)
    {
        _localPosition = world;
        return;
    }
    const Vector3 origin = _parent->Position();
    // Undo the parents' rotation and scale, outermost last.
    float rotation = 0.0f;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    for (const Transform* p = _parent; p != nullptr; p = p->_parent)
    {
        rotation += p->_localRotation;
        scale = {scale.x * p->_localScale.x, scale.y * p->_localScale.y, scale.z * p->_localScale.z};
    }
    // The negative angle turns the offset back before the scale is divided out. World (10, 2)
    // under a parent at (10, 0) with scale 2 and rotation 90 gives the offset (0, 2), turned to
    // (2, 0), and so the local position (1, 0).
    const float radians = -rotation * std::numbers::pi_v<float> / 180.0f;
    const float dx = world.x - origin.x;
    const float dy = world.y - origin.y;
    const float x = dx * std::cos(radians) - dy * std::sin(radians);
    const float y = dx * std::sin(radians) + dy * std::cos(radians);
    // A scale of zero cannot be undone, so that axis falls back to 0 instead of dividing by zero.
    _localPosition = {
        scale.x != 0.0f ? x / scale.x : 0.0f,
        scale.y != 0.0f ? y / scale.y : 0.0f,
        scale.z != 0.0f ? (world.z - origin.z) / scale.z : 0.0f};
}

void Transform::Deserialize(const FieldReader& fields)
{
    ForgetWorld();
    ReadVector(fields, "position", _localPosition);
    ReadVector(fields, "scale", _localScale);
    fields.Read("rotation", _localRotation);
}

void Transform::OnDestroy()
{
    SetParent(nullptr);
    // The children are released directly, since calling their SetParent would erase from the list
    // this loop is walking. Their maps were built on this object, so they are forgotten too.
    for (Transform* child : _children)
    {
        child->_parent = nullptr;
        child->ForgetWorld();
    }
    _children.clear();
}

// The parent's size cancels out, leaving anchored position minus pivot times size delta: with 10,
// 0.5 and 100 the result is -40, and OffsetMax gives 60.
Vector2 RectTransform::OffsetMin() const
{
    const Rect rect = GetRect();
    const Rect parent = ParentRect();
    const Vector2 pivot = LocalPivotPosition();
    return {
        pivot.x + rect.x - (parent.x + _anchorMin.x * parent.width),
        pivot.y + rect.y - (parent.y + _anchorMin.y * parent.height)};
}

Vector2 RectTransform::OffsetMax() const
{
    const Rect rect = GetRect();
    const Rect parent = ParentRect();
    const Vector2 pivot = LocalPivotPosition();
    return {
        pivot.x + rect.XMax() - (parent.x + _anchorMax.x * parent.width),
        pivot.y + rect.YMax() - (parent.y + _anchorMax.y * parent.height)};
}

void RectTransform::SetOffsetMin(Vector2 offset)
{
    const Vector2 old = OffsetMin();
    const Vector2 delta{offset.x - old.x, offset.y - old.y};
    // Moves one corner and keeps the opposite one. Going from -40 to -20 with pivot 0.5 and size
    // delta 100 gives a delta of 20, a size delta of 80 and an anchored position raised by 10, so
    // OffsetMax stays the same.
    _sizeDelta = {_sizeDelta.x - delta.x, _sizeDelta.y - delta.y};
    _anchoredPosition = {
        _anchoredPosition.x + delta.x * (1.0f - _pivot.x), _anchoredPosition.y + delta.y * (1.0f - _pivot.y)};
    if (delta.x != 0.0f || delta.y != 0.0f)
    {
        SizeChanged();
    }
}

void RectTransform::SetOffsetMax(Vector2 offset)
{
    const Vector2 old = OffsetMax();
    const Vector2 delta{offset.x - old.x, offset.y - old.y};
    // The mirror of SetOffsetMin: the size grows with the delta, and the position moves by the
    // pivot's share of it, which keeps the lower-left corner still.
    _sizeDelta = {_sizeDelta.x + delta.x, _sizeDelta.y + delta.y};
    _anchoredPosition = {_anchoredPosition.x + delta.x * _pivot.x, _anchoredPosition.y + delta.y * _pivot.y};
    if (delta.x != 0.0f || delta.y != 0.0f)
    {
        SizeChanged();
    }
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size)
{
    const Rect parent = ParentRect();
    Vector2 sizeDelta = _sizeDelta;
    if (axis == 0)
    {
        // The anchors already supply part of the size: under a parent 400 wide with anchors 0 and
        // 1, a width of 300 needs a size delta of -100.
        sizeDelta.x = size - parent.width * (_anchorMax.x - _anchorMin.x);
    }
    else
    {
        sizeDelta.y = size - parent.height * (_anchorMax.y - _anchorMin.y);
    }
    SetSizeDelta(sizeDelta);
}

void RectTransform::SizeChanged()
{
    MarkLayoutDirty();
    for (Transform* child : Children())
    {
        // A child whose anchors coincide on both axes keeps its size, so the walk ends there.
        // Plain transforms are skipped because rectangles under them do not depend on this one.
        if (auto* rect = child->AsRect();
            rect != nullptr && (rect->_anchorMin.x != rect->_anchorMax.x || rect->_anchorMin.y != rect->_anchorMax.y))
        {
            rect->SizeChanged();
        }
    }
}

Rect RectTransform::ParentRect() const
{
    if (const auto* parent = RectOf(Parent()))
    {
        return parent->GetRect();
    }
    // A root stands on nothing: its anchors span nothing and its size is its size delta.
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

// Recurses up through ParentRect. Under a parent 400 wide, anchors 0 and 1 with a size delta of
// -100 give a width of 300, and a pivot of 0.5 puts x at -150.
Rect RectTransform::GetRect() const
{
    const Rect parent = ParentRect();
    const float width = parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    const float height = parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    return {-_pivot.x * width, -_pivot.y * height, width, height};
}

Vector2 RectTransform::LocalPivotPosition() const
{
    const Rect parent = ParentRect();
    const float minX = parent.x + _anchorMin.x * parent.width;
    const float maxX = parent.x + _anchorMax.x * parent.width;
    const float minY = parent.y + _anchorMin.y * parent.height;
    const float maxY = parent.y + _anchorMax.y * parent.height;
    // The anchored position is measured from the point that lies the pivot's fraction of the way
    // between the anchors.
    return {
        minX + (maxX - minX) * _pivot.x + _anchoredPosition.x, minY + (maxY - minY) * _pivot.y + _anchoredPosition.y};
}

const RectTransform& RectTransform::RootRect() const
{
    const RectTransform* root = this;
    while (const auto* parent = RectOf(root->Parent()))
    {
        root = parent;
    }
    return *root;
}

Vector2 RectTransform::PivotInRoot() const
{
    const auto* parent = RectOf(Parent());
    if (parent == nullptr)
    {
        return {0.0f, 0.0f};
    }
    const Vector2 base = parent->PivotInRoot();
    // The parent's scale is used, not its own, because an object's scale acts around its pivot and
    // does not move it.
    const Vector2 scale = parent->ScaleInRoot();
    const Vector2 local = LocalPivotPosition();
    return {base.x + local.x * scale.x, base.y + local.y * scale.y};
}

Vector2 RectTransform::ScaleInRoot() const
{
    Vector2 scale{1.0f, 1.0f};
    for (const RectTransform* node = this; node != nullptr; node = RectOf(node->Parent()))
    {
        // The topmost rect transform is left out, as its own space is the one being measured in;
        // asked of that transform, the result is (1, 1).
        if (RectOf(node->Parent()) == nullptr)
        {
            break;
        }
        scale = {scale.x * node->LocalScale().x, scale.y * node->LocalScale().y};
    }
    return scale;
}

Rect RectTransform::RectInRoot() const
{
    return PlaceScaled(GetRect(), PivotInRoot(), ScaleInRoot());
}

Rect RectTransform::PlaceScaled(const Rect& local, Vector2 pivot, Vector2 scale)
{
    Rect out{pivot.x + local.x * scale.x, pivot.y + local.y * scale.y, local.width * scale.x, local.height * scale.y};
    // A negative scale mirrors the rectangle; keep it with a positive size.
    if (out.width < 0.0f)
    {
        // With x 0, width 100, pivot 10 and scale -1, x is 10 and the width -100, which turns into
        // x -90 and width 100.
        out.x += out.width;
        out.width = -out.width;
    }
    if (out.height < 0.0f)
    {
        out.y += out.height;
        out.height = -out.height;
    }
    return out;
}

void RectTransform::KeepPlace(const Transform* oldParent)
{
    // Where the pivot stood in the old root's space, as if the old parent were still there.
    const auto* old = RectOf(oldParent);
    const auto* now = RectOf(Parent());
    // Places can be compared only under one common root; otherwise the anchored position is kept
    // unchanged.
    if (old == nullptr || now == nullptr || &old->RootRect() != &now->RootRect())
    {
        return;
    }
    const Rect oldParentRect = old->GetRect();
    const float oldMinX = oldParentRect.x + _anchorMin.x * oldParentRect.width;
    const float oldMaxX = oldParentRect.x + _anchorMax.x * oldParentRect.width;
    const float oldMinY = oldParentRect.y + _anchorMin.y * oldParentRect.height;
    const float oldMaxY = oldParentRect.y + _anchorMax.y * oldParentRect.height;
    // The arithmetic of LocalPivotPosition, repeated against the old parent because `Parent()`
    // already returns the new one.
    const Vector2 oldLocal{
        oldMinX + (oldMaxX - oldMinX) * _pivot.x + _anchoredPosition.x,
        oldMinY + (oldMaxY - oldMinY) * _pivot.y + _anchoredPosition.y};
    const Vector2 oldBase = old->PivotInRoot();
    const Vector2 oldScale = old->ScaleInRoot();
    const Vector2 target{oldBase.x + oldLocal.x * oldScale.x, oldBase.y + oldLocal.y * oldScale.y};
    const Vector2 newBase = now->PivotInRoot();
    const Vector2 newScale = now->ScaleInRoot();
    const Vector2 current = LocalPivotPosition();
    // On an axis where the new scale is zero no position can be solved for, so the current one is
    // used and nothing shifts.
    const Vector2 wanted{
        newScale.x != 0.0f ? (target.x - newBase.x) / newScale.x : current.x,
        newScale.y != 0.0f ? (target.y - newBase.y) / newScale.y : current.y};
    // A change of the anchored position moves the pivot by the same amount, so adding the
    // difference is enough. SetParent has already set the draw mark for this write.
    _anchoredPosition = {_anchoredPosition.x + wanted.x - current.x, _anchoredPosition.y + wanted.y - current.y};
}

void RectTransform::Deserialize(const FieldReader& fields)
{
    Transform::Deserialize(fields);
    ReadVector(fields, "anchoredPosition", _anchoredPosition);
    ReadVector(fields, "sizeDelta", _sizeDelta);
    ReadVector(fields, "anchorMin", _anchorMin);
    ReadVector(fields, "anchorMax", _anchorMax);
    ReadVector(fields, "pivot", _pivot);
    // The fields above were written without their setters, so the marking is done once here, after
    // all of them are read.
    SizeChanged();
}

} // namespace Platform
