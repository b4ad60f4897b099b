/*
 * Fills a purchase popup from an item, reports the player's consent and empties itself on closing.
 * `Setup` supplies the content, `Confirm` raises the event the caller pays on, and the hide step
 * clears what `Setup` wrote. Each linked widget is checked before use, so a template may leave one
 * out.
 */
#include "screens/shop/ConfirmPurchaseScreen.h"

#include "framework/assets/Image.h"
#include "game/state/IVirtualPurchasable.h"
#include "platform/io/FieldReader.h"
#include "platform/ui/Label.h"
#include "services/audio/GameAudioController.h"

namespace Screens::Shop {

void ConfirmPurchaseScreen::Setup(const Game::IVirtualPurchasable& item, const std::string& description)
{
    if (Framework::Image* image = _purchaseImage.Get())
    {
        item.SetPicture(*image);
    }
    if (Platform::UI::Label* name = _nameText.Get())
    {
        name->SetText(item.Name());
    }
    if (Platform::UI::Label* content = _contentText.Get())
    {
        content->SetText(description);
    }
    if (Platform::UI::Label* price = _confirmButtonText.Get())
    {
        price->SetText(item.PriceString());
    }
}

void ConfirmPurchaseScreen::Confirm()
{
    // A press that arrives while the popup is not visible raises nothing, so the caller is not
    // asked to pay for it.
    if (!IsVisible())
    {
        return;
    }
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayGenericButtonSound();
    }
    _onConfirm.Raise();
}

void ConfirmPurchaseScreen::PlayHideAnimation(std::function<void()> done)
{
    // The clearing sits in the base animation's callback, so the content stays in place until the
    // base reports the end; `done` comes last and finds the popup already empty.
    Popup::PlayHideAnimation([this, done = std::move(done)]() {
        for (Platform::UI::Label* label : {_nameText.Get(), _contentText.Get(), _confirmButtonText.Get()})
        {
            if (label != nullptr)
            {
                label->SetText({});
            }
        }
        if (Framework::Image* image = _purchaseImage.Get())
        {
            image->SetSprite(nullptr);
        }
        done();
    });
}

void ConfirmPurchaseScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    _nameText.Read(fields, "_nameText");
    _purchaseImage.Read(fields, "_purchaseImage");
    _contentText.Read(fields, "_contentText");
    _confirmButtonText.Read(fields, "_confirmButtonText");
}

} // namespace Screens::Shop
