/*
 * Fills one popup with a special fish, a fish bred on a floor or a general improvement. Each
 * static Show gives Open a callback that receives the popup screen, finds its data again and calls
 * the matching Setup. Every Setup begins with Reset, which records the template's look on first
 * use and puts it back on each call, so that nothing from an earlier form shows through. Setup
 * then fills in the texts and pictures, and a special fish may also bring the style of its rarity.
 */
#include "screens/offers/FishInfoScreen.h"

#include "economy/generators/FishModel.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/Improvement.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/localisation/Localisation.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/offers/NumberTexts.h"
#include "toolkit/buttons/StylePreset.h"

namespace Screens::Offers {

namespace {
constexpr std::string_view kLogClass = "FishInfo";

// Finds the popup's view in the scene and hands it the callback that fills the screen. True means
// only that the view was found and asked to show: the callback can still find its data gone and
// leave the screen unfilled.
template <typename Prepare>
bool Open(Prepare prepare)
{
    Game::ScreenView* view = Game::ScreenView::Find(FishInfoScreen::kAssetKey);
    if (view == nullptr)
    {
        Framework::Log::Warn(kLogClass, "No fish popup in this scene");
        return false;
    }
    view->Show<FishInfoScreen>(std::move(prepare));
    return true;
}

// The label sits on the same object as the localised text: terms are set on the text, colours on
// the label. The result is null when the link is empty or the object has no label.
Platform::UI::Label* LabelOf(const Platform::ComponentRef<Platform::UI::LocalizedText>& text)
{
    return text ? text->GetGameObject().GetComponent<Platform::UI::Label>() : nullptr;
}

void SetActive(Platform::Component* component, bool active)
{
    if (component != nullptr)
    {
        component->GetGameObject().SetActive(active);
    }
}
} // namespace

// Shows the first key, in order of preference, that the sprite cache has, and hides the image when
// none fits. With the keys "ABig", "" and "A", where only "A" is in the cache, it sets "A" and
// returns true. A null image gives false.
bool ShowFirstSprite(Platform::UI::Image* image, const std::vector<std::string>& keys)
{
    if (image == nullptr)
    {
        return false;
    }
    Platform::Render::SpriteCache& sprites = Platform::Engine::Current().GetRenderPipeline().Sprites();
    for (const std::string& key : keys)
    {
        if (!key.empty() && sprites.Has(key))
        {
            image->SetSprite(key);
            image->GetGameObject().SetActive(true);
            return true;
        }
    }
    image->GetGameObject().SetActive(false);
    return false;
}

FishInfoScreen::FishInfoScreen() = default;

FishInfoScreen::~FishInfoScreen() = default;

bool FishInfoScreen::Show(const Game::SpecialFishModel& fish)
{
    // The fish is held by a Ref, because it may be gone by the time the callback runs; Setup is
    // then skipped.
    return Open([fish = Platform::Ref<const Game::SpecialFishModel>(&fish)](FishInfoScreen& screen) {
        if (fish)
        {
            screen.Setup(*fish);
        }
    });
}

bool FishInfoScreen::Show(
    const Economy::Generators::FishModel& fish, const Economy::Generators::Generator& generator,
    int improvementGlobalIndex)
{
    // The floor is found again when the popup is there: a floor is no scene object.
    Platform::Ref<const Economy::Generators::GeneratorsModule> tower(generator.Context());
    return Open([fish = Platform::Ref<const Economy::Generators::FishModel>(&fish),
                 tower,
                 index = generator.Index(),
                 improvementGlobalIndex](FishInfoScreen& screen) {
        const Economy::Generators::GeneratorsModule* module = tower.Get();
        const Economy::Generators::GeneratorsController* controller =
            module != nullptr ? module->Controller() : nullptr;
        // With 3 floors, indices 0 to 2 pass and 3 is refused. The sign is tested before the cast,
        // as -1 turned into size_t would become a huge number.
        if (!fish || controller == nullptr || index < 0
            || static_cast<size_t>(index) >= controller->Generators().size())
        {
            Framework::Log::Warn(kLogClass, "The fish's floor is gone");
            return;
        }
        screen.Setup(*fish, *controller->Generators()[static_cast<size_t>(index)], improvementGlobalIndex);
    });
}

bool FishInfoScreen::Show(const Economy::Improvements::Improvement& improvement)
{
    // An improvement is no scene object: the popup keeps what it shows of it, not the improvement.
    const int index = improvement.GlobalIndex();
    return Open([index](FishInfoScreen& screen) {
        const Economy::Improvements::GeneralImprovementsModule* module = screen._generalImprovementsModule.Get();
        if (module != nullptr)
        {
            // The improvement is rebuilt from the module and the index and lives only for this
            // call, so Setup must not keep a reference to it.
            const Economy::Improvements::Improvement copy(*module, index);
            screen.Setup(copy);
            return;
        }
        Framework::Log::Warn(kLogClass, "No general improvements for the fish popup");
    });
}

void FishInfoScreen::Reset()
{
    // The template's colours and rarity term are recorded once, before a Setup can change them.
    // Recording them on a later call would take the last fish's style for the original.
    if (!_captured)
    {
        _captured = true;
        for (Colored* colored :
             {&_basePanelImage,
              &_strokeImage,
              &_headerImage,
              &_picturePanelImage,
              &_sentencePanelImage,
              &_mechanicPanelImage})
        {
            if (colored->image)
            {
                colored->original = colored->image->Color();
            }
        }
        _rarityTerm = _rarityText ? _rarityText->Term() : std::string();
        if (Platform::UI::Label* name = LabelOf(_nameText))
        {
            _nameColor = name->Color();
        }
        if (Platform::UI::Label* rarity = LabelOf(_rarityText))
        {
            _rarityColor = rarity->Color();
        }
    }
    for (Colored* colored :
         {&_basePanelImage,
          &_strokeImage,
          &_headerImage,
          &_picturePanelImage,
          &_sentencePanelImage,
          &_mechanicPanelImage})
    {
        if (colored->image)
        {
            colored->image->SetColor(colored->original);
        }
    }
    if (Platform::UI::Label* name = LabelOf(_nameText))
    {
        name->SetColor(_nameColor);
    }
    if (Platform::UI::Label* rarity = LabelOf(_rarityText))
    {
        rarity->SetColor(_rarityColor);
    }
    if (_rarityText)
    {
        _rarityText->SetTerm(_rarityTerm);
    }
    // Visibility goes back to a common start here; each Setup then shows or hides what its own
    // form needs.
    SetActive(_globalImproveMultiplierText.Get(), false);
    SetActive(_generatorIcon.Get(), true);
    // Only special fishes have a rarity: the other forms leave its line out.
    SetActive(_headerImage.image.Get(), false);
    SetActive(_mechanicIcon.Get(), true);
    if (_mechanicDescriptionText)
    {
        // Each form fills only the parameters of its own term, so all three are blanked first. A
        // special fish, for example, sets IMPROVE_VALUE but neither GENERATOR nor MULTIPLIER.
        _mechanicDescriptionText->SetParameter("IMPROVE_VALUE", "");
        _mechanicDescriptionText->SetParameter("GENERATOR", "");
        _mechanicDescriptionText->SetParameter("MULTIPLIER", "");
    }
}

// A text that is not linked is skipped, so callers need no check of their own.
void FishInfoScreen::SetText(Platform::ComponentRef<Platform::UI::LocalizedText>& text, std::string term)
{
    if (text)
    {
        text->SetTerm(std::move(term));
    }
}

// Paints the popup in a rarity's style until the next Reset. The picture and mechanic panels share
// the bottom colour, the header and sentence panels the inner-panel colour.
void FishInfoScreen::ApplyStyle(const Toolkit::StylePreset& style)
{
    if (Platform::UI::Label* name = LabelOf(_nameText))
    {
        name->SetColor(style.InnerPanelTextColor());
    }
    if (Platform::UI::Label* rarity = LabelOf(_rarityText))
    {
        rarity->SetColor(style.BaseTextColor());
    }
    const std::pair<Colored*, Platform::Render::Color> looks[] = {
        {&_basePanelImage, style.BaseColor()},
        {&_strokeImage, style.StrokeColor()},
        {&_picturePanelImage, style.BottomColor()},
        {&_mechanicPanelImage, style.BottomColor()},
        {&_headerImage, style.InnerPanelColor()},
        {&_sentencePanelImage, style.InnerPanelColor()},
    };
    for (const auto& [colored, color] : looks)
    {
        if (colored->image)
        {
            colored->image->SetColor(color);
        }
    }
}

void FishInfoScreen::Setup(const Game::SpecialFishModel& fish)
{
    Reset();
    SetText(_nameText, fish.NameTerm());
    ShowFirstSprite(_pictureImage.Get(), {fish.LargeIconKey(), fish.IconKey()});
    const Economy::Generators::GeneratorModel* generator = fish.Generator();
    // Without a generator the only key is empty, so ShowFirstSprite hides the icon.
    ShowFirstSprite(_generatorIcon.Get(), {generator != nullptr ? generator->Key() + "Icon" : std::string()});
    if (const Game::SpecialFishRarity* rarity = fish.Rarity())
    {
        // Reset hid the header, so it appears only for a fish that has a rarity.
        SetActive(_headerImage.image.Get(), true);
        SetText(_rarityText, rarity->NameTerm());
        // Rarities without a look of their own keep the template's.
        auto& resources = Platform::Engine::Current().GetResources();
        if (resources.Exists(rarity->StyleKey()))
        {
            // If the resource does not load as a StylePreset, the colours restored by Reset stay.
            if (const auto* style = resources.Load<Toolkit::StylePreset>(rarity->StyleKey()))
            {
                ApplyStyle(*style);
            }
        }
    }
    const Game::FishMechanicValues mechanic = fish.Mechanic().GetMechanicValues();
    // A mechanic needs both the known flag and a term. If either is missing, the icon is hidden
    // and the description takes the empty term.
    if (mechanic.known && !mechanic.term.empty())
    {
        ShowFirstSprite(_mechanicIcon.Get(), {mechanic.icon});
        SetText(_mechanicDescriptionText, mechanic.term);
        if (_mechanicDescriptionText)
        {
            _mechanicDescriptionText->SetParameter("IMPROVE_VALUE", mechanic.improveValue);
        }
    }
    else
    {
        SetActive(_mechanicIcon.Get(), false);
        SetText(_mechanicDescriptionText, kEmptyDescriptionTerm);
    }
    SetText(_sentenceText, fish.SentenceTerm());
}

void FishInfoScreen::Setup(
    const Economy::Generators::FishModel& fish, const Economy::Generators::Generator& generator,
    int improvementGlobalIndex)
{
    Reset();
    // The model's key is the stem of the sprite keys: "Guppy" would give "GuppyFish" and
    // "GuppyIcon".
    const std::string species = generator.Model().Key();
    SetText(_nameText, fish.NameTerm());
    // The fishes a floor breeds share its species' picture until they have their own.
    ShowFirstSprite(_pictureImage.Get(), {fish.LargeIconKey(), fish.IconKey(), species + "Fish"});
    ShowFirstSprite(_generatorIcon.Get(), {species + "Icon"});
    const Economy::Improvements::GeneralImprovementsModule* module = _generalImprovementsModule.Get();
    // A negative index means that no improvement goes with this fish. That case and a missing
    // module both leave the mechanic out.
    if (improvementGlobalIndex < 0 || module == nullptr)
    {
        SetActive(_mechanicIcon.Get(), false);
        SetText(_mechanicDescriptionText, kEmptyDescriptionTerm);
    }
    else
    {
        const Economy::Improvements::Improvement improvement(*module, improvementGlobalIndex);
        // The improvement may act on another floor than the one passed in, so the icon and the
        // name come from its target. With no target, both fall back to the fish's own floor.
        const Economy::Generators::Generator* target = improvement.Target();
        const std::string targetKey = target != nullptr ? target->Model().Key() : species;
        ShowFirstSprite(_mechanicIcon.Get(), {targetKey + "PowerImproveIcon", targetKey + "Icon"});
        SetText(_mechanicDescriptionText, kImprovementTerm);
        if (_mechanicDescriptionText)
        {
            const std::string nameTerm = target != nullptr ? target->Model().NameTerm() : generator.Model().NameTerm();
            // The name is translated here and passed as finished text, so the parameter holds it
            // in the language current at this moment.
            _mechanicDescriptionText->SetParameter(
                "GENERATOR", Platform::Engine::Current().GetLocalisation().Translate(nameTerm));
            _mechanicDescriptionText->SetParameter("MULTIPLIER", GeneralNumber(improvement.PowerMultiplier()));
        }
    }
    SetText(_sentenceText, fish.SentenceTerm());
}

void FishInfoScreen::Setup(const Economy::Improvements::Improvement& improvement)
{
    Reset();
    SetText(_nameText, "Improves_AllGenerators_Title");
    ShowFirstSprite(_pictureImage.Get(), {"GlobalImproveIcon_Large", "GlobalImproveIcon"});
    // This is the one form that shows the multiplier label hidden by Reset. The same value also
    // goes into the description below, through a different formatter.
    if (Platform::UI::Label* multiplier = _globalImproveMultiplierText.Get())
    {
        multiplier->SetText("x" + Framework::BigNumbersHelper::FormatNumber(improvement.PowerMultiplier(), "F0"));
        multiplier->GetGameObject().SetActive(true);
    }
    // No single floor belongs to this form, so the icon that Reset turned on is hidden again.
    SetActive(_generatorIcon.Get(), false);
    ShowFirstSprite(_mechanicIcon.Get(), {"AllGeneratorsPowerImproveIcon"});
    SetText(_mechanicDescriptionText, kAllGeneratorsTerm);
    if (_mechanicDescriptionText)
    {
        _mechanicDescriptionText->SetParameter("MULTIPLIER", GeneralNumber(improvement.PowerMultiplier()));
    }
    SetText(_sentenceText, "GlobalImprove_Sentence");
}

void FishInfoScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Popup::Deserialize(fields);
    Economy::Improvements::GeneralImprovementsModule* module = nullptr;
    // The module is linked only when the field is there and its asset can be read. Without it the
    // floor form leaves out the mechanic, and the improvement form logs a warning and stays
    // unfilled.
    if (fields.Has("_generalImprovementsModule") && fields.ReadAsset("_generalImprovementsModule", module))
    {
        _generalImprovementsModule = module;
    }
    // Only the image of each Colored is read; its original colour is recorded by the first Reset.
    _basePanelImage.image.Read(fields, "_basePanelImage");
    _strokeImage.image.Read(fields, "_strokeImage");
    _headerImage.image.Read(fields, "_headerImage");
    _picturePanelImage.image.Read(fields, "_picturePanelImage");
    _sentencePanelImage.image.Read(fields, "_sentencePanelImage");
    _mechanicPanelImage.image.Read(fields, "_mechanicPanelImage");
    _nameText.Read(fields, "_nameText");
    _rarityText.Read(fields, "_rarityText");
    _sentenceText.Read(fields, "_sentenceText");
    _mechanicDescriptionText.Read(fields, "_mechanicDescriptionText");
    _pictureImage.Read(fields, "_pictureImage");
    _generatorIcon.Read(fields, "_generatorIcon");
    _mechanicIcon.Read(fields, "_mechanicIcon");
    _globalImproveMultiplierText.Read(fields, "_globalImproveMultiplierText");
}

} // namespace Screens::Offers
