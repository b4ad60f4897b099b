#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <cstdint>

namespace Platform::UI {

/// A child's wishes to the layout of its parent. Fields: "ignoreLayout", "minWidth",
/// "minHeight", "preferredWidth", "preferredHeight", "flexibleWidth", "flexibleHeight" (a
/// negative value: no wish).
class LayoutElement final : public Component
{
public:
    LayoutElement() { ClaimSlot(EComponentSlot::LayoutElement); }

    bool IgnoreLayout() const { return _ignoreLayout; }

    void SetIgnoreLayout(bool ignore);

    float PreferredWidth() const { return _preferredWidth; }

    float PreferredHeight() const { return _preferredHeight; }

    void SetPreferredWidth(float width);

    void SetPreferredHeight(float height);

    float MinWidth() const { return _minWidth; }

    float MinHeight() const { return _minHeight; }

    float FlexibleWidth() const { return _flexibleWidth; }

    float FlexibleHeight() const { return _flexibleHeight; }

    void Deserialize(const FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Its layout looks at it again.
    void Changed();

    bool _ignoreLayout = false;
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
};

/// Space kept free inside a layout, canvas units.
struct Padding
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

/// Where the children sit when they leave room: 0..8, top-left to bottom-right.
enum class EChildAlignment : int
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// Lines up the active children of its object in a column (vertical) or a row (horizontal),
/// each at its preferred size, with padding and spacing; optionally stretches the children
/// across ("controlChildWidth"/"controlChildHeight" with "forceExpandWidth"/"forceExpandHeight")
/// and sizes its own rectangle to fit them ("fitWidth", "fitHeight": size to content). Other
/// fields: "padding" [left, right, top, bottom], "spacing", "childAlignment" (0..8),
/// "reverseArrangement". Layouts are rebuilt before each pass of the interface when marked,
/// and whenever what they arrange changed. Main thread only.
class LayoutGroup : public Component
{
public:
    bool IsVertical() const { return _vertical; }

    const Padding& GetPadding() const { return _padding; }

    void SetPadding(Padding padding);

    float Spacing() const { return _spacing; }

    void SetSpacing(float spacing);

    bool FitWidth() const { return _fitWidth; }

    bool FitHeight() const { return _fitHeight; }

    void SetFit(bool width, bool height);

    void SetChildAlignment(EChildAlignment alignment);

    /// Asks for a rebuild before the next pass.
    void MarkForRebuild();

    bool IsMarked() const { return _dirty; }

    /// Places the children now (and nested layouts first).
    void Rebuild();

    /// The size the children need along both axes, with padding and spacing.
    Vector2 PreferredSize() const;

    void Deserialize(const FieldReader& fields) override;

protected:
    explicit LayoutGroup(bool vertical);
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _vertical;
    Padding _padding;
    float _spacing = 0.0f;
    EChildAlignment _alignment = EChildAlignment::UpperLeft;
    bool _controlWidth = false;
    bool _controlHeight = false;
    bool _expandWidth = false;
    bool _expandHeight = false;
    bool _fitWidth = false;
    bool _fitHeight = false;
    bool _reverse = false;
    bool _dirty = true;
    uint64_t _signature = 0;
};

class VerticalLayoutGroup final : public LayoutGroup
{
public:
    VerticalLayoutGroup()
        : LayoutGroup(true)
    { }
};

class HorizontalLayoutGroup final : public LayoutGroup
{
public:
    HorizontalLayoutGroup()
        : LayoutGroup(false)
    { }
};

/// The size an object asks of a layout: a layout element's wishes, a nested layout's needs, a
/// graphic's own size, else its rectangle.
Vector2 PreferredSizeOf(const RectTransform& rect);

/// Rebuilds every layout in the tree below `root` (children first).
void RebuildLayouts(Transform& root);

/// Rebuilds the layouts of the branches below `root` marked since the last pass (children
/// first) and clears their marks; answers whether marks stay, in branches that sleep.
bool RebuildMarkedLayouts(Transform& root);

} // namespace Platform::UI
