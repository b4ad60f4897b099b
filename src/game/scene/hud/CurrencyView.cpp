/*
 * Keeps the text of a currency counter and tells listeners when it changes. Init takes the
 * starting value from the controller and joins the late update manager; Sync compares values and
 * calls Format when they differ. Format rebuilds the string, then raises the change event.
 * CurrencyExplossion adds an amount to the counter through an effect, and the static helpers build
 * currency and price texts without needing a view.
 */
#include "game/scene/hud/CurrencyView.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "game/scene/effects/CurrencyExplossionEffectPool.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace Game {

CurrencyView* CurrencyView::Of(const Economy::CurrencyController* currency)
{
    if (currency == nullptr || currency->Model() == nullptr)
    {
        return nullptr;
    }
    // The model may hold a view of another class, in which case the answer is null.
    return dynamic_cast<CurrencyView*>(currency->Model()->View());
}

void CurrencyView::Setup()
{
    Economy::CurrencyView::Setup(Currency());
}

void CurrencyView::Setup(Economy::CurrencyController* currency)
{
    // The base must be named here: an unqualified call would pick this same overload and recurse
    // without end.
    Economy::CurrencyView::Setup(currency);
}

void CurrencyView::Init()
{
    const Economy::CurrencyController* currency = Currency();
    const double value = currency != nullptr ? currency->Value() : 0.0;
    _frameCurrencyValue = value;
    _currencyValue = value;
    // Set before Format, whose event makes listeners such as CurrencyText check IsInitialized
    // before they read the string.
    _initialized = true;
    Format();
    if (auto* manager = Framework::LateUpdateManager::Instance())
    {
        _lateUpdateManager = manager;
        manager->Add(*this);
    }
}

double CurrencyView::GetAvailableValue() const
{
    const Economy::CurrencyController* currency = Currency();
    const double value = currency != nullptr ? currency->Value() : _frameCurrencyValue;
    // The lower value wins: a frame value of 100 with a balance of 120 gives 100, and 150 with 120
    // gives 120. Without a controller it is the frame value alone.
    return std::min(_frameCurrencyValue, value);
}

void CurrencyView::Sync()
{
    // A steady counter costs one comparison a frame; the text changes only with the value.
    if (_currencyValue == GetAvailableValue())
    {
        return;
    }
    _currencyValue = _frameCurrencyValue;
    Format();
}

void CurrencyView::Format()
{
    const Economy::CurrencyController* currency = Currency();
    const Economy::CurrencyModel* model = currency != nullptr ? currency->Model() : nullptr;
    const bool showDecimals = model != nullptr && model->ShowDecimals();
    const std::string suffixColor = model != nullptr ? model->SuffixColorString() : std::string();
    // The prefix is left out here; GetFormattedCurrency puts it in front on request.
    _currencyString = Framework::BigNumbersHelper::FormatWithSuffix(_currencyValue, showDecimals, suffixColor, {});
    // Raised after the string is stored, since listeners read it back from the view.
    _onCurrencyChange.Raise();
    NoteDisplayChange();
}

void CurrencyView::CurrencyExplossion(double amount, Platform::Vector3 worldPosition)
{
    CurrencyExplossion(amount, worldPosition, _explossionEffectPool.Get());
}

void CurrencyView::CurrencyExplossion(
    double amount, Platform::Vector3 worldPosition, CurrencyExplossionEffectPool* pool)
{
    // With no effect to wait for, the amount is added at once.
    if (pool == nullptr)
    {
        Add(amount);
        return;
    }
    // Stays null when there is no main camera, and the effect is then activated without a parent.
    Platform::Transform* parent = nullptr;
    if (auto* camera = Platform::Engine::Current().GetRenderPipeline().MainCamera())
    {
        parent = &camera->GetTransform();
    }
    // The view may be destroyed while the effect runs; the callback then adds nothing.
    Platform::Ref<CurrencyView> self(this);
    pool->Activate(amount, parent, worldPosition, [self, amount]() {
        if (CurrencyView* view = self.Get())
        {
            view->Add(amount);
        }
    });
}

std::string CurrencyView::GetFormattedCurrency() const
{
    const Economy::CurrencyController* currency = Currency();
    const Economy::CurrencyModel* model = currency != nullptr ? currency->Model() : nullptr;
    return (model != nullptr ? model->CurrencyPrefix() : std::string()) + _currencyString;
}

std::string CurrencyView::FormatCurrency(
    const Economy::CurrencyController& currency, double value, bool showDecimals, std::string_view suffixHexColor,
    std::string_view valueHexColor)
{
    // A controller without a model still gets its number formatted, only without a prefix.
    const Economy::CurrencyModel* model = currency.Model();
    return (model != nullptr ? model->CurrencyPrefix() : std::string())
        + Framework::BigNumbersHelper::FormatWithSuffix(value, showDecimals, suffixHexColor, valueHexColor);
}

std::string CurrencyView::FormatCurrencyWithTint(
    const Economy::CurrencyController& currency, double value, bool showDecimals, std::string_view suffixHexColor,
    std::string_view valueHexColor)
{
    const Economy::CurrencyModel* model = currency.Model();
    return (model != nullptr ? model->CurrencyPrefixWithTint() : std::string())
        + Framework::BigNumbersHelper::FormatWithSuffix(value, showDecimals, suffixHexColor, valueHexColor);
}

std::string
CurrencyView::FormatPrice(const Economy::CurrencyController& currency, double value, std::string_view suffixHexColor)
{
    // Prices are formatted with decimals off and the default value colour.
    return IconTag(currency) + FormatCurrencyWithTint(currency, value, false, suffixHexColor);
}

std::string CurrencyView::IconTag(const Economy::CurrencyController& currency)
{
    const Economy::CurrencyModel* model = currency.Model();
    if (model == nullptr || model->Icon().empty())
    {
        return {};
    }
    // The trailing space parts the icon from the amount; with no icon the whole tag is dropped,
    // space included.
    return "<sprite name=\"" + model->Icon() + "\"> ";
}

void CurrencyView::SetExplossionEffectPool(CurrencyExplossionEffectPool* pool)
{
    _explossionEffectPool = pool;
}

CurrencyExplossionEffectPool* CurrencyView::ExplossionEffectPool() const
{
    return _explossionEffectPool.Get();
}

void CurrencyView::Deserialize(const Platform::FieldReader& fields)
{
    Economy::CurrencyView::Deserialize(fields);
    _explossionEffectPool.Read(fields, "_explossionEffectPool");
    fields.Read("_currencyColorString", _currencyColorString);
}

void CurrencyView::OnDestroy()
{
    // The manager may be gone before this view, so it is reached through the checked reference
    // taken in Init.
    if (auto* manager = _lateUpdateManager.Get())
    {
        manager->Remove(this);
    }
    Economy::CurrencyView::OnDestroy();
}

} // namespace Game
