/*
 * Makes the toolkit's data assets and components known to the engine by name, so that data can
 * refer to them with a string. The one function fills two separate registries of the engine it is
 * given, first the asset types and then the component types. It has to run before any data that
 * uses these names is loaded. The includes supply the full definitions of the registered types.
 */
#include "toolkit/ToolkitTypes.h"

#include "platform/app/Engine.h"
#include "toolkit/buttons/ButtonStylePresets.h"
#include "toolkit/buttons/StylePreset.h"
#include "toolkit/buttons/StyledButton.h"
#include "toolkit/cameras/HorizontalDraggableCamera.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"
#include "toolkit/cameras/ZoomCamera.h"
#include "toolkit/easing/EasingAnimation.h"
#include "toolkit/effects/ColorFlicks.h"
#include "toolkit/effects/EffectsManager.h"
#include "toolkit/effects/Twinkle.h"
#include "toolkit/input/BetterInputModule.h"
#include "toolkit/input/PointerInputController.h"
#include "toolkit/motions/CyclicMotions.h"
#include "toolkit/screen/ScreenUtilities.h"
#include "toolkit/scroll/Carousel.h"
#include "toolkit/scroll/ScrollAutoMove.h"
#include "toolkit/text/TextHelpers.h"
#include "toolkit/text/TextStyle.h"
#include "toolkit/text/TextWarper.h"

namespace Toolkit {

void RegisterToolkitTypes(Platform::Engine& engine)
{
    // Assets are shared data that components point to. A StyledButton names a ButtonStylePresets
    // in its "_stylePresets" field, and each look in there may name a StylePreset in "_style", so
    // both kinds are needed for a styled button.
    auto& assets = engine.AssetTypes();
    assets.Register<StylePreset>("StylePreset");
    assets.Register<ButtonStylePresets>("ButtonStylePresets");
    assets.Register<TextStyle>("TextStyle");
    assets.Register<SkinTemplate>("SkinTemplate");

    // Each string equals the name of its class, but the compiler does not tie the two together.
    // When a class is renamed, the string has to stay as it is, or the data that uses it must
    // change too.
    auto& components = engine.ComponentTypes();
    components.Register<StyledButton>("StyledButton");
    components.Register<PointerInputController>("PointerInputController");
    components.Register<BetterInputModule>("BetterInputModule");
    components.Register<VerticalDraggableCamera>("VerticalDraggableCamera");
    components.Register<HorizontalDraggableCamera>("HorizontalDraggableCamera");
    components.Register<ZoomCamera>("ZoomCamera");
    components.Register<AutoRotate>("AutoRotate");
    components.Register<CyclicMove>("CyclicMove");
    components.Register<CyclicRotation>("CyclicRotation");
    components.Register<CyclicScale>("CyclicScale");
    components.Register<MoveAndDestroy>("MoveAndDestroy");
    components.Register<EffectsManager>("EffectsManager");
    components.Register<ImageColorFlick>("ImageColorFlick");
    components.Register<ShineEffect>("ShineEffect");
    components.Register<SpriteColorFlick>("SpriteColorFlick");
    components.Register<TextColorFlick>("TextColorFlick");
    components.Register<TextProColorFlick>("TextProColorFlick");
    components.Register<Carousel>("Carousel");
    components.Register<ScrollAutoMove>("ScrollAutoMove");
    components.Register<TextAutoSizePanel>("TextAutoSizePanel");
    components.Register<TextVisibleCharacters>("TextVisibleCharacters");
    components.Register<TextStyleSelector>("TextStyleSelector");
    components.Register<TextWarper>("TextWarper");
    components.Register<NoSleep>("NoSleep");
    components.Register<DisableOnOutOfCamera>("DisableOnOutOfCamera");
    components.Register<AspectRatioDestroyer>("AspectRatioDestroyer");
    components.Register<FitWorldCanvasToScreen>("FitWorldCanvasToScreen");
    components.Register<Notch>("Notch");
    components.Register<ValueEasingAnimation>("ValueEasingAnimation");
    components.Register<FillAmountImageEasingAnimation>("FillAmountImageEasingAnimation");
    components.Register<TextValueEasingAnimation>("TextValueEasingAnimation");
    components.Register<ScaleEasingAnimation>("ScaleEasingAnimation");
    components.Register<MoveToEasingAnimation>("MoveToEasingAnimation");
    components.Register<ScaleVector3EasingAnimation>("ScaleVector3EasingAnimation");
    components.Register<MultiEasingAnimation>("MultiEasingAnimation");
    // A new component needs its header above and a line in this list. Base classes such as
    // UiBehaviour are left out, as they are meant to be derived from and not named in a template.
    components.Register<SequenceEasingAnimation>("SequenceEasingAnimation");
}

} // namespace Toolkit
