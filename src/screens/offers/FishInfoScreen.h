#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/scene/ComponentRef.h"

#include <string>
#include <vector>

namespace Platform::UI {
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Economy::Generators {
class FishModel;
class Generator;
} // namespace Economy::Generators

namespace Economy::Improvements {
class GeneralImprovementsModule;
class Improvement;
} // namespace Economy::Improvements

namespace Game {
class SpecialFishModel;
}

namespace Toolkit {
class StylePreset;
}

namespace Screens::Offers {

/// One fish described: a special fish with its rarity (the panel in the rarity's colours), its
/// mechanic and its line; a fish a floor's improvement brings, with what that improvement gives
/// (none for the fish the floor comes with); or the improvement of every floor. Opened by the
/// fish tiles of the information popups (and later the fishes tab) through the three `Show`
/// calls; a `Show` while it is open fills the open popup with the new fish. It leaves the tower
/// camera as it is. Fields: those of `Game::Popup`, "_generalImprovementsModule" (asset), the
/// images coloured by the rarity "_basePanelImage", "_strokeImage", "_headerImage",
/// "_picturePanelImage", "_sentencePanelImage", "_mechanicPanelImage", the texts "_nameText",
/// "_rarityText", "_sentenceText", "_mechanicDescriptionText" (localised), "_pictureImage",
/// "_generatorIcon", "_mechanicIcon" (images) and "_globalImproveMultiplierText" (label).
/// Template: `assets/screens/offers/FishInfo.json`. Main thread only.
class FishInfoScreen final : public Game::Popup
{
public:
    static constexpr const char* kAssetKey = "FishInfo";
    static constexpr const char* kEmptyDescriptionTerm = "Fish_EmptyDescription";
    static constexpr const char* kImprovementTerm = "Fish_GeneralImprovement_Description";
    static constexpr const char* kAllGeneratorsTerm = "Fish_GeneralImprovement_Description_All";

    FishInfoScreen();
    ~FishInfoScreen() override;
    FishInfoScreen(const FishInfoScreen&) = delete;
    FishInfoScreen& operator=(const FishInfoScreen&) = delete;

    /// Opens the popup on a fish (false when the scene has no fish popup).
    static bool Show(const Game::SpecialFishModel& fish);
    static bool Show(
        const Economy::Generators::FishModel& fish, const Economy::Generators::Generator& generator,
        int improvementGlobalIndex);
    static bool Show(const Economy::Improvements::Improvement& improvement);

    void Setup(const Game::SpecialFishModel& fish);
    /// `improvementGlobalIndex` below 0: the fish the floor comes with.
    void Setup(
        const Economy::Generators::FishModel& fish, const Economy::Generators::Generator& generator,
        int improvementGlobalIndex);
    void Setup(const Economy::Improvements::Improvement& improvement);

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    struct Colored
    {
        Platform::ComponentRef<Platform::UI::Image> image;
        Platform::Render::Color original;
    };

    /// Puts back what a set-up of another form changed, so every set-up starts from the template.
    void Reset();
    void ApplyStyle(const Toolkit::StylePreset& style);
    void SetText(Platform::ComponentRef<Platform::UI::LocalizedText>& text, std::string term);

    Platform::Ref<Economy::Improvements::GeneralImprovementsModule> _generalImprovementsModule;
    Colored _basePanelImage;
    Colored _strokeImage;
    Colored _headerImage;
    Colored _picturePanelImage;
    Colored _sentencePanelImage;
    Colored _mechanicPanelImage;
    Platform::ComponentRef<Platform::UI::LocalizedText> _nameText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _rarityText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _sentenceText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _mechanicDescriptionText;
    Platform::ComponentRef<Platform::UI::Image> _pictureImage;
    Platform::ComponentRef<Platform::UI::Image> _generatorIcon;
    Platform::ComponentRef<Platform::UI::Image> _mechanicIcon;
    Platform::ComponentRef<Platform::UI::Label> _globalImproveMultiplierText;
    bool _captured = false;
    std::string _rarityTerm;
    Platform::Render::Color _nameColor;
    Platform::Render::Color _rarityColor;
};

/// Shows the first of `keys` that a picture file has on `image`, and hides the image when none
/// has; answers whether one was shown.
bool ShowFirstSprite(Platform::UI::Image* image, const std::vector<std::string>& keys);

} // namespace Screens::Offers
