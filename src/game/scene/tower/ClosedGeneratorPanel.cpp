/*
 * Runs the panel of a floor not yet bought: it shows the name, icon and price, and buys the floor
 * on a tap. Init attaches the panel and routes both kinds of tap to Purchase. SetLevelValues
 * matches the button and price to what the purchase counter can spend, and a successful Purchase
 * lowers that counter and opens the floor. The last affordability shown is kept in _affordable, so
 * the price text is rewritten only when the answer flips.
 */
#include "game/scene/tower/ClosedGeneratorPanel.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/prestige/Location.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "game/scene/screens/IPromotions.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/TowerLook.h"
#include "game/scene/tower/TowerSounds.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Game {

void ClosedGeneratorPanel::Init(GeneratorPanel& floor)
{
    // The code below uses Generator() without a null check, so it must not run when attaching
    // failed.
    if (!AttachTo(floor))
    {
        return;
    }
    Economy::Generators::Generator* generator = Generator();
    TintWithLocation(_facadeImage.Get(), {_shelfImage.Get()});
    SetName();
    TowerLook::SetIcon(_purchaseIconImage.Get(), generator->Model().Key(), "ClosedIcon");
    // Forgets the last answer, so the next SetLevelValues writes the price even if affordability
    // has not changed.
    _affordable.reset();
    SetLevelValues();
    if (Platform::UI::Button* button = _purchaseButton.Get())
    {
        // Holds a Ref instead of a bare pointer, so a tap after the panel has gone does nothing.
        button->OnClick().AddListener([self = Platform::Ref<ClosedGeneratorPanel>(this)]() {
            if (ClosedGeneratorPanel* live = self.Get())
            {
                live->Purchase();
            }
        });
        // A tap on the price out of reach is refused with the warning (and may promote coins).
        button->OnDisabledClick().AddListener([self = Platform::Ref<ClosedGeneratorPanel>(this)]() {
            if (ClosedGeneratorPanel* live = self.Get())
            {
                live->Purchase();
            }
        });
    }
    // This callback does hold a bare pointer to the panel; the stored subscription must be reset
    // in OnDestroy before the panel goes.
    _languageChange = Platform::Engine::Current().GetLocalisation().OnLanguageChange().Subscribe(
        [this](const std::string&) { SetName(); });
}

void ClosedGeneratorPanel::SetName()
{
    Economy::Generators::Generator* generator = Generator();
    if (Platform::UI::Label* label = _purchaseNameText.Get(); label != nullptr && generator != nullptr)
    {
        label->SetText(Platform::Engine::Current().GetLocalisation().Translate(generator->Model().NameTerm()));
    }
}

void ClosedGeneratorPanel::Purchase()
{
    Economy::Generators::Generator* generator = Generator();
    GeneratorsView* context = Context();
    GeneratorPanel* floor = _generatorPanel.Get();
    // A level above 0 means the floor is already bought, so a further tap cannot buy another level
    // from here.
    if (generator == nullptr || context == nullptr || floor == nullptr || generator->Level() > 0)
    {
        return;
    }
    const double cost = generator->UpgradeCost();
    PurchaseCounter& counter = context->PurchaseCurrencyView();
    if (!counter.CanSpend(cost))
    {
        // Nothing changes but the warning, and a player short of coins may be offered a way to them.
        TowerSounds::Warning();
        if (IPromotions* promotions = IPromotions::Current())
        {
            // Passes on the shortfall only: a cost of 100 with 70 on the counter gives 30.
            promotions->NotEnoughSoftCurrency(cost - counter.CurrencyValue());
        }
        return;
    }
    // The counter's check comes first, but Upgrade has the final say. The counter is lowered and
    // the floor opened only after Bought, so a refusal leaves both as they were.
    if (generator->Upgrade() != Economy::EPurchaseResult::Bought)
    {
        TowerSounds::Warning();
        return;
    }
    counter.Substract(cost);
    TowerSounds::SoftCurrencySpend();
    floor->Open();
}

void ClosedGeneratorPanel::SetLevelValues()
{
    Economy::Generators::Generator* generator = Generator();
    GeneratorsView* context = Context();
    if (generator == nullptr || context == nullptr)
    {
        return;
    }
    PurchaseCounter& counter = context->PurchaseCurrencyView();
    const double cost = generator->UpgradeCost();
    const bool affordable = counter.CanSpend(cost);
    NoteCounter(counter, affordable);
    // Compared with the button's own state and done before the early return below, so a button
    // switched elsewhere is put right even when affordability is unchanged. A button that is
    // already interactable and affordable skips Show and keeps its present look.
    if (Platform::UI::Button* button = _purchaseButton.Get(); button != nullptr && button->Interactable() != affordable)
    {
        _purchaseLook.Show(*button, affordable);
    }
    // An empty _affordable matches neither answer, so the first pass after Init goes on to write
    // the text.
    if (_affordable.has_value() && *_affordable == affordable)
    {
        return;
    }
    _affordable = affordable;
    Economy::CurrencyController* currency = counter.Currency();
    if (Platform::UI::Label* label = _purchaseCostText.Get(); label != nullptr && currency != nullptr)
    {
        const Economy::CurrencyModel* model = currency->Model();
        const std::string prefix = model != nullptr ? model->CurrencyPrefix() : std::string();
        // The suffix gets its own colour only while the price can be paid; otherwise the colour
        // passed is empty. Without a currency model the price has no prefix and no decimals.
        label->SetText(
            prefix
            + Framework::BigNumbersHelper::FormatWithSuffix(
                cost,
                model != nullptr && model->ShowDecimals(),
                affordable ? "#" + std::string(kAffordableSuffixColor) : std::string()));
        // Counts the texts written, not the calls made.
        _priceWrites++;
    }
}

void ClosedGeneratorPanel::SetSortingLayer(int32_t layer)
{
    (void)layer;
}

void ClosedGeneratorPanel::OnDestroy()
{
    _languageChange.Reset();
}

// The button and the two labels may be left unset, as their uses here check for null.
void ClosedGeneratorPanel::Deserialize(const Platform::FieldReader& fields)
{
    _canvas.Read(fields, "_canvas");
    _purchaseNameText.Read(fields, "_purchaseNameText");
    _purchaseIconImage.Read(fields, "_purchaseIconImage");
    _purchaseButton.Read(fields, "_purchaseButton");
    _purchaseCostText.Read(fields, "_purchaseCostText");
    _facadeImage.Read(fields, "_facadeImage");
    _shelfImage.Read(fields, "_shelfImage");
}

} // namespace Game
