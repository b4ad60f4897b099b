#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"

#include <array>
#include <vector>

namespace Platform::Render {
class Camera;
class Renderer;
} // namespace Platform::Render

namespace Platform::UI {
class Graphic;
}

namespace Toolkit {

class VerticalDraggableCamera;

/// Keeps the screen from dimming or sleeping while the game runs (set when it starts).
class NoSleep final : public Platform::Component
{
protected:
    void Start() override;
};

/// Switches off the world renderers below its object while the tower camera cannot see them, and
/// the interface graphics below it unless some renderer is seen. Runs on the camera's moves.
class DisableOnOutOfCamera final : public Platform::Component
{
public:
    /// Looks at the renderers once (also used by the camera's move event).
    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Ref<VerticalDraggableCamera> _draggableCamera;
    std::vector<Platform::Ref<Platform::Render::Renderer>> _renderers;
    std::vector<Platform::Ref<Platform::UI::Graphic>> _graphics;
    Platform::Subscription _cameraMove;
};

/// Removes its object, when it starts, on screens whose width / height lies outside the limits.
/// Fields: "_useMinAspectRatio", "_minAspectRatio", "_useMaxAspectRatio", "_maxAspectRatio".
class AspectRatioDestroyer final : public Platform::Component
{
public:
    /// Whether a screen of that shape keeps the object.
    bool Keeps(float aspectRatio) const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;

private:
    bool _useMinAspectRatio = false;
    bool _useMaxAspectRatio = false;
    float _minAspectRatio = 0.0f;
    float _maxAspectRatio = 0.0f;
};

/// Sizes a world-space canvas to what a camera sees (reference height 1920), less paddings in
/// world units. Fields: "_fitWidth", "_paddingLeft", "_paddingRight", "_fitHeight", "_paddingTop",
/// "_paddingBotton", "_referencePixelsPerUnit" (100).
class FitWorldCanvasToScreen final : public Platform::Component
{
public:
    void Fit(const Platform::Render::Camera& camera);
    /// `Fit`, then this component goes.
    void FitAndDestroy(const Platform::Render::Camera& camera);

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    bool _fitWidth = true;
    float _paddingLeft = 0.0f;
    float _paddingRight = 0.0f;
    bool _fitHeight = true;
    float _paddingTop = 0.0f;
    float _paddingBotton = 0.0f;
    float _referencePixelsPerUnit = 100.0f;
};

/// Bars over the top and bottom insets of a screen with notches. Its own rectangle is fitted to
/// the safe area; on a screen without insets (every desktop window, unless a setting or a test
/// gives a safe area) the whole overlay is removed. Fields: "_topNotch", "_bottomNotch" (object
/// names).
class Notch final : public Platform::Component
{
public:
    void Refresh();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;

private:
    Platform::ComponentRef<Platform::RectTransform> _topNotch;
    Platform::ComponentRef<Platform::RectTransform> _bottomNotch;
    bool _applied = false;
    std::array<float, 4> _lastSafeArea{};
};

} // namespace Toolkit
