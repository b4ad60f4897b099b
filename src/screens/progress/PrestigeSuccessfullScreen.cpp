/*
 * Fills the popup's text each time it opens, reading the prestige state from the current map view.
 * It picks one of two terms, then supplies the location name and the income multiplier as
 * parameters. If the view, either of its two controllers or the text is missing, the text stays as
 * it was.
 */
#include "screens/progress/PrestigeSuccessfullScreen.h"

#include "economy/prestige/Location.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeLocationsManager.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/localisation/Localisation.h"
#include "platform/ui/LocalizedText.h"
#include "screens/progress/MapView.h"

namespace Screens::Progress {

void PrestigeSuccessfullScreen::OnOpen()
{
    MapView* view = MapView::Current();
    Economy::Prestige::PrestigeLocationsManager* locations = view != nullptr ? view->Locations() : nullptr;
    const Economy::Prestige::PrestigeController* prestige = view != nullptr ? view->Prestige() : nullptr;
    Platform::UI::LocalizedText* info = _infoText.Get();
    if (info == nullptr || locations == nullptr || prestige == nullptr)
    {
        return;
    }
    // A count of zero for the current location means the player is new there and gets the welcome;
    // 1 or more gets the plain info.
    info->SetTerm(locations->CurrentLocationPrestiges() != 0 ? kInfoTerm : kWelcomeTerm);
    if (const Economy::Prestige::Location* location = locations->CurrentLocation())
    {
        // The name is itself a term, so it is translated before it goes into the sentence.
        info->SetParameter(
            "PRESTIGE_LOCATION", Platform::Engine::Current().GetLocalisation().Translate(location->NameTerm()));
    }
    info->SetParameter(
        "PRESTIGE_MULTIPLIER",
        Framework::BigNumbersHelper::FormatWithSuffix(prestige->CurrentPrestigeMultiplier(), false));
}

void PrestigeSuccessfullScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    _infoText.Read(fields, "_infoText");
}

} // namespace Screens::Progress
