/*
 * Decides which running discount dresses the store and tells listeners when the skin changes.
 * Start waits until the purchases module is initialized, then Listen subscribes to discount
 * beginnings and makes the first choice. Every later choice goes through
 * SetCurrentSpecialEventSkin, which reads the running discounts afresh, picks one with the pure
 * function Choose, loads its skin and replaces the subscription to that discount's end. The
 * current discount and skin are set together before the change event is raised, so listeners read
 * a matching pair.
 */
#include "screens/shop/SpecialDiscountSkinLocator.h"

#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "screens/shop/SpecialDiscountsSkin.h"
#include "services/purchases/Discount.h"
#include "services/purchases/DiscountController.h"
#include "services/purchases/InAppPurchasesDiscountsController.h"
#include "services/purchases/InAppPurchasesModule.h"

#include <algorithm>

namespace Screens::Shop {

namespace {
constexpr std::string_view kLogClass = "SpecialDiscountSkinLocator";

SpecialDiscountsSkin* LoadSkin(const std::string& name)
{
    return Platform::Engine::Current().GetResources().Load<SpecialDiscountsSkin>(name);
}
} // namespace

std::optional<SpecialDiscountSkinLocator::Choice>
SpecialDiscountSkinLocator::Choose(const std::vector<std::string>& running, const std::vector<std::string>& registered)
{
    if (running.empty())
    {
        return std::nullopt;
    }
    // Order in the running list decides, not order among the registered skins. Running {A, B} with
    // {B} registered gives index 1 and skin "B", the discount's key doubling as the skin's name.
    // With nothing registered the result is index 0 and the default skin.
    for (size_t i = 0; i < running.size(); i++)
    {
        if (std::find(registered.begin(), registered.end(), running[i]) != registered.end())
        {
            return Choice{i, running[i], true};
        }
    }
    return Choice{0, SpecialDiscountsSkin::kDefaultSkin, false};
}

// Defined here, where the skin's header is included; the class header only forward-declares the
// type that its Ref member holds.
SpecialDiscountSkinLocator::SpecialDiscountSkinLocator() = default;

SpecialDiscountSkinLocator::~SpecialDiscountSkinLocator() = default;

Services::Purchases::InAppPurchasesModule* SpecialDiscountSkinLocator::Module() const
{
    // The cast yields null for a module of another type, so callers need just one null test.
    return dynamic_cast<Services::Purchases::InAppPurchasesModule*>(
        Framework::ModulesManager::Get(_inAppPurchasesModule));
}

SpecialDiscountsSkin* SpecialDiscountSkinLocator::CurrentSpecialDiscountSkin() const
{
    if (SpecialDiscountsSkin* skin = _currentSkin.Get())
    {
        return skin;
    }
    // The fallback is returned without being stored, so HasSpecialDiscountSkin can be false while
    // this returns a skin.
    return LoadSkin(SpecialDiscountsSkin::kDefaultSkin);
}

void SpecialDiscountSkinLocator::Start()
{
    Services::Purchases::InAppPurchasesModule* module = Module();
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        Listen();
        return;
    }
    // When initialization is still to come, one notification is enough, so the subscription is
    // dropped as soon as it arrives.
    _initialize = module->OnInitialize().Subscribe([this]() {
        _initialize.Reset();
        Listen();
    });
}

void SpecialDiscountSkinLocator::Listen()
{
    Services::Purchases::InAppPurchasesModule* module = Module();
    Services::Purchases::InAppPurchasesDiscountsController* discounts =
        module != nullptr ? module->DiscountsController() : nullptr;
    if (discounts == nullptr)
    {
        return;
    }
    _discountBegin = discounts->OnDiscountBegin().Subscribe(
        [this](Services::Purchases::DiscountController&) { SetCurrentSpecialEventSkin(); });
    // Discounts that began before the subscription will not be announced again, so the first
    // choice is made by hand.
    SetCurrentSpecialEventSkin();
}

void SpecialDiscountSkinLocator::SetCurrentSpecialEventSkin()
{
    // The former discount's end no longer matters once a new choice is made. Dropping it first
    // keeps at most one end subscription.
    _discountEnd.Reset();
    Services::Purchases::InAppPurchasesModule* module = Module();
    Services::Purchases::InAppPurchasesDiscountsController* discounts =
        module != nullptr ? module->DiscountsController() : nullptr;
    const std::vector<Services::Purchases::DiscountController*> running = discounts != nullptr
        ? discounts->GetCurrentDiscounts()
        : std::vector<Services::Purchases::DiscountController*>{};
    std::vector<std::string> keys;
    keys.reserve(running.size());
    for (const auto* discount : running)
    {
        // A null discount still takes a place in the list. Skipping it would shift the keys, and
        // the chosen index would then point at the wrong entry of `running`.
        keys.push_back(discount != nullptr ? discount->Model().Key() : std::string());
    }
    SpecialDiscountsSkin* skin = nullptr;
    _currentDiscount = nullptr;
    if (const auto choice = Choose(keys, _registeredSkins))
    {
        _currentDiscount = running[choice->discount];
        skin = LoadSkin(choice->skin);
        // A missing skin is only logged: the discount stays current, and the skin becomes null.
        if (skin == nullptr)
        {
            Framework::Log::Error(kLogClass, "No discount skin \"{0}\": the store keeps its own look", choice->skin);
        }
        if (choice->ownSkin && _currentDiscount != nullptr)
        {
            // When this discount ends, the choice is made again, so another running discount can
            // take over the store.
            _discountEnd = _currentDiscount->OnDiscountEnd().Subscribe(
                [this](Services::Purchases::DiscountController&) { SetCurrentSpecialEventSkin(); });
        }
    }
    // Comparing first avoids a needless restyle. If two discounts in turn use the same skin, no
    // event is raised, though the current discount has already moved on.
    if (skin != _currentSkin.Get())
    {
        _currentSkin = skin;
        _onSkinChange.Raise();
    }
}

SpecialDiscountSkinLocator* SpecialDiscountSkinLocator::Find()
{
    for (Platform::LoadedScene* scene : Platform::Engine::Current().AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            // Objects that are no longer alive are passed over. The search walks every object of
            // every loaded scene until it finds a match, so its cost grows with the scenes.
            if (auto* locator = object->IsAlive() ? object->GetComponent<SpecialDiscountSkinLocator>() : nullptr)
            {
                return locator;
            }
        }
    }
    return nullptr;
}

void SpecialDiscountSkinLocator::OnDestroy()
{
    // All three callbacks capture this component, so none may stay subscribed after it is
    // destroyed.
    _initialize.Reset();
    _discountBegin.Reset();
    _discountEnd.Reset();
}

void SpecialDiscountSkinLocator::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_registeredSkins", _registeredSkins);
    fields.Read("_inAppPurchasesModule", _inAppPurchasesModule);
}

} // namespace Screens::Shop
