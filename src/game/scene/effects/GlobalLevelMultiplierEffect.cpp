/*
 * Launches an arrow image up the screen whenever the global power or rate multipliers change.
 * Start waits until the generators module is initialized, then Subscribe ties both change events
 * to Play. Play builds one sequence that moves and fades the image and hides it at the end.
 * OnDestroy ends the sequence and the subscriptions.
 */
#include "game/scene/effects/GlobalLevelMultiplierEffect.h"

#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsProgression.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/GraphicTweens.h"

namespace Game {

void GlobalLevelMultiplierEffect::Start()
{
    Economy::Generators::GeneratorsModule* module = _generatorsModule.Get();
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        Subscribe();
        return;
    }
    // The wait drops itself on the first signal, so a later one does not subscribe again.
    _initialized = module->OnInitialize().Subscribe([this]() {
        _initialized.Reset();
        Subscribe();
    });
}

void GlobalLevelMultiplierEffect::Subscribe()
{
    Economy::Generators::GeneratorsModule* module = _generatorsModule.Get();
    Economy::Generators::GeneratorsProgression* progression = module != nullptr ? module->Progression() : nullptr;
    if (progression == nullptr)
    {
        return;
    }
    // Both events lead to the same arrow and the new value is ignored; if both fire together, the
    // second restarts the run.
    _powerChange = progression->OnGlobalLevelPowerMultipliersChange().Subscribe([this](float) { Play(); });
    _rateChange = progression->OnGlobalLevelRateMultipliersChange().Subscribe([this](float) { Play(); });
}

void GlobalLevelMultiplierEffect::Play()
{
    Platform::UI::Image* arrow = _arrowImage.Get();
    auto* rect =
        arrow != nullptr ? dynamic_cast<Platform::RectTransform*>(&arrow->GetGameObject().GetTransform()) : nullptr;
    if (rect == nullptr)
    {
        return;
    }
    // Ended first, or the old run would go on moving the same image and hide it in the middle of
    // the new one.
    _motion.Kill();
    rect->SetAnchoredPosition({0.0f, kStartHeight});
    // The last run left the image at alpha 0, so full white is needed to see it again.
    arrow->SetColor(Platform::Render::Color::White());
    arrow->GetGameObject().SetActive(true);
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _motion.Append(Platform::Tween::DoAnchorPosY(*rect, kEndHeight, kDuration));
    _motion.Join(Platform::UI::DoFade(*arrow, 0.0f, kDuration));
    _motion.AppendCallback([self = Platform::Ref<GlobalLevelMultiplierEffect>(this)]() {
        GlobalLevelMultiplierEffect* effect = self.Get();
        if (effect == nullptr)
        {
            return;
        }
        // Emptying the handle makes IsPlaying answer false once the run is over.
        effect->_motion = {};
        if (Platform::UI::Image* image = effect->_arrowImage.Get())
        {
            image->GetGameObject().SetActive(false);
        }
    });
}

void GlobalLevelMultiplierEffect::OnDestroy()
{
    // The subscriptions capture a bare `this`, so they must not outlive the component.
    _motion.Kill();
    _initialized.Reset();
    _powerChange.Reset();
    _rateChange.Reset();
}

void GlobalLevelMultiplierEffect::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Economy::Generators::GeneratorsModule* module = nullptr;
    if (fields.ReadAsset("_generatorsModule", module))
    {
        _generatorsModule = module;
    }
    _arrowImage.Read(fields, "_arrowImage");
}

} // namespace Game
