/*
 * Draws two kinds of fish tile and forwards their taps to `FishInfoScreen::Show`. Each `Setup`
 * keeps a reference to the fish, picks its picture, colours the images and lets the button work
 * only for an unlocked tile. The special tile recomputes its look from the fish's ownership and
 * two force flags, so its setters can be called again later; the improvement tile keeps the
 * `unlocked` answer it was given until the next `Setup`. The tap handlers repeat the unlock test
 * instead of relying on the button's state.
 */
#include "screens/offers/FishPanels.h"

#include "economy/generators/FishModel.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "game/fishes/SpecialFishModel.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "screens/offers/FishInfoScreen.h"
#include "toolkit/buttons/StylePreset.h"

namespace Screens::Offers {

namespace {
// A colour string that does not parse gives white, so a bad constant shows as a white panel rather
// than failing.
Platform::Render::Color Hex(const char* hex)
{
    return Platform::Render::Color::ParseHex(hex).value_or(Platform::Render::Color::White());
}

// Scales red, green and blue but leaves alpha alone, so a locked tile gets darker without turning
// see-through. With a tint of 0.3 a channel of 0.5 becomes 0.15; a tint of 1 changes nothing.
Platform::Render::Color Tinted(Platform::Render::Color color, float tint)
{
    color.r *= tint;
    color.g *= tint;
    color.b *= tint;
    return color;
}

// Either reference may be unset in a template. The panel object is switched off as a whole, so an
// unusable button is hidden as well as disabled.
void SetButton(
    const Platform::ComponentRef<Platform::UI::Button>& button,
    const Platform::ComponentRef<Platform::Transform>& panel, bool usable)
{
    if (button)
    {
        button->SetInteractable(usable);
    }
    if (panel)
    {
        panel->GetGameObject().SetActive(usable);
    }
}
} // namespace

// ---- Special fishes ---------------------------------------------------------------------------

void SpecialFishPanel::Setup(const Game::SpecialFishModel& fish, bool forceUnlocked, bool forceHideButton)
{
    _fish = &fish;
    ShowFirstSprite(_iconImage.Get(), {fish.IconKey()});
    if (_flagIconImage)
    {
        const Economy::Generators::GeneratorModel* generator = fish.Generator();
        ShowFirstSprite(_flagIconImage.Get(), {generator != nullptr ? generator->Key() + "Icon" : std::string()});
    }
    // The flag has to be stored before the two refreshes, because both read it through
    // `ShownUnlocked`.
    _forceUnlocked = forceUnlocked;
    RefreshStyle();
    _forceHideButton = forceHideButton;
    RefreshButton();
}

// Both parts are refreshed because the unlocked state decides the colours and whether the button
// works; `SetForceHideButton` touches the button alone.
void SpecialFishPanel::SetForceUnlocked(bool forceUnlocked)
{
    _forceUnlocked = forceUnlocked;
    RefreshStyle();
    RefreshButton();
}

void SpecialFishPanel::SetForceHideButton(bool forceHideButton)
{
    _forceHideButton = forceHideButton;
    RefreshButton();
}

bool SpecialFishPanel::ShownUnlocked() const
{
    const Game::SpecialFishModel* fish = _fish.Get();
    return _forceUnlocked || (fish != nullptr && fish->Owned());
}

void SpecialFishPanel::RefreshStyle()
{
    // Without a fish there is nothing to colour, so a setter called before `Setup` only records
    // its flag here.
    const Game::SpecialFishModel* fish = _fish.Get();
    if (fish == nullptr)
    {
        return;
    }
    const bool unlocked = ShownUnlocked();
    // The silhouette is the same picture tinted black. It is set before the style lookup, so it is
    // right even for a fish with no rarity or no style file.
    if (_iconImage)
    {
        _iconImage->SetColor(unlocked ? Platform::Render::Color::White() : Platform::Render::Color::Black());
    }
    const Toolkit::StylePreset* style = nullptr;
    if (const Game::SpecialFishRarity* rarity = fish->Rarity())
    {
        auto& resources = Platform::Engine::Current().GetResources();
        if (resources.Exists(rarity->StyleKey()))
        {
            style = resources.Load<Toolkit::StylePreset>(rarity->StyleKey());
        }
    }
    // Without a style the background and stroke keep the colours they already have.
    if (style == nullptr)
    {
        return;
    }
    const float tint = unlocked ? 1.0f : kLockedTint;
    if (_backgroundImage)
    {
        _backgroundImage->SetColor(Tinted(style->BaseColor(), tint));
    }
    if (_strokeImage)
    {
        _strokeImage->SetColor(Tinted(style->StrokeColor(), tint));
    }
}

void SpecialFishPanel::RefreshButton()
{
    SetButton(_button, _buttonPanel, !_forceHideButton && ShownUnlocked());
}

void SpecialFishPanel::ShowFishInfo()
{
    const Game::SpecialFishModel* fish = _fish.Get();
    if (fish != nullptr && !_forceHideButton && ShownUnlocked())
    {
        FishInfoScreen::Show(*fish);
    }
}

void SpecialFishPanel::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::UiBehaviour::Deserialize(fields);
    _iconImage.Read(fields, "_iconImage");
    _backgroundImage.Read(fields, "_backgroundImage");
    _strokeImage.Read(fields, "_strokeImage");
    _flagIconImage.Read(fields, "_flagIconImage");
    _button.Read(fields, "_button");
    _buttonPanel.Read(fields, "_buttonPanel");
}

// ---- Fishes of a floor's improvements ---------------------------------------------------------

void GeneralImprovementFishPanel::Setup(
    const Economy::Generators::FishModel& fish, const Economy::Generators::Generator& generator,
    int improvementGlobalIndex, bool unlocked)
{
    _fish = &fish;
    // The tile remembers the tower and the floor's index, not the floor itself; `ShowFishInfo`
    // looks the floor up again when tapped.
    _tower = generator.Context();
    _generatorIndex = generator.Index();
    _improvementGlobalIndex = improvementGlobalIndex;
    _unlocked = unlocked;
    // The fishes a floor breeds share its species' picture until they have their own.
    ShowFirstSprite(_iconImage.Get(), {fish.IconKey(), generator.Model().Key() + "Fish"});
    if (_iconImage)
    {
        _iconImage->SetColor(unlocked ? Platform::Render::Color::White() : Platform::Render::Color::Black());
    }
    if (_backgroundImage)
    {
        _backgroundImage->SetColor(Hex(unlocked ? kUnlockedBackground : kLockedBackground));
    }
    if (_strokeImage)
    {
        _strokeImage->SetColor(Hex(unlocked ? kUnlockedStroke : kLockedStroke));
    }
    SetButton(_button, _buttonPanel, unlocked);
}

void GeneralImprovementFishPanel::ShowFishInfo()
{
    const Economy::Generators::FishModel* fish = _fish.Get();
    const Economy::Generators::GeneratorsModule* tower = _tower.Get();
    const Economy::Generators::GeneratorsController* controller = tower != nullptr ? tower->Controller() : nullptr;
    // The index is checked against the tower's present list of floors. The negative test comes
    // first because the cast to `size_t` would turn -1 into a huge number.
    if (fish == nullptr || !_unlocked || controller == nullptr || _generatorIndex < 0
        || static_cast<size_t>(_generatorIndex) >= controller->Generators().size())
    {
        return;
    }
    FishInfoScreen::Show(
        *fish, *controller->Generators()[static_cast<size_t>(_generatorIndex)], _improvementGlobalIndex);
}

void GeneralImprovementFishPanel::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::UiBehaviour::Deserialize(fields);
    _iconImage.Read(fields, "_iconImage");
    _backgroundImage.Read(fields, "_backgroundImage");
    _strokeImage.Read(fields, "_strokeImage");
    _button.Read(fields, "_button");
    _buttonPanel.Read(fields, "_buttonPanel");
}

} // namespace Screens::Offers
