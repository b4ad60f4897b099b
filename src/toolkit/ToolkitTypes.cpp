#include "toolkit/ToolkitTypes.h"

#include "platform/app/Engine.h"
#include "toolkit/buttons/Button.h"
#include "toolkit/buttons/ButtonStylePresets.h"
#include "toolkit/buttons/StylePreset.h"
#include "toolkit/cameras/HorizontalDraggableCamera.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"
#include "toolkit/cameras/ZoomCamera.h"
#include "toolkit/easing/EasingAnimation.h"
#include "toolkit/input/BetterInputModule.h"
#include "toolkit/input/PointerInputController.h"

namespace Toolkit {

void RegisterToolkitTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<StylePreset>("StylePreset");
    assets.Register<ButtonStylePresets>("ButtonStylePresets");

    auto& components = engine.ComponentTypes();
    components.Register<Button>("StyledButton");
    components.Register<PointerInputController>("PointerInputController");
    components.Register<BetterInputModule>("BetterInputModule");
    components.Register<VerticalDraggableCamera>("VerticalDraggableCamera");
    components.Register<HorizontalDraggableCamera>("HorizontalDraggableCamera");
    components.Register<ZoomCamera>("ZoomCamera");
    components.Register<ValueEasingAnimation>("ValueEasingAnimation");
    components.Register<FillAmountImageEasingAnimation>("FillAmountImageEasingAnimation");
    components.Register<TextValueEasingAnimation>("TextValueEasingAnimation");
    components.Register<ScaleEasingAnimation>("ScaleEasingAnimation");
    components.Register<MoveToEasingAnimation>("MoveToEasingAnimation");
    components.Register<ScaleVector3EasingAnimation>("ScaleVector3EasingAnimation");
    components.Register<MultiEasingAnimation>("MultiEasingAnimation");
    components.Register<SequenceEasingAnimation>("SequenceEasingAnimation");
}

} // namespace Toolkit
