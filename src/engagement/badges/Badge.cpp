/*
 * Keeps one badge's state within 0 to 2 on every path that writes it: asset fields, saved record,
 * Own and SetValue. Loading supplies the starting state, Setup may then replace it from the save,
 * and later changes go through Own or SetValue, which tell listeners. Texts and icons are found
 * through names built from the badge's key.
 */
#include "engagement/badges/Badge.h"

#include "economy/currencies/TermsTable.h"
#include "engagement/badges/BadgesGroup.h"
#include "engagement/badges/BadgesSaveData.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/timers/TimeHelper.h"
#include "platform/io/FieldReader.h"

#include <cmath>

namespace Engagement::Badges {

namespace {
bool IsState(int value)
{
    return value >= Badge::BADGE_STATE_LOCK && value <= Badge::BADGE_STATE_OWNED;
}

// All or nothing: [3, 4] sets both numbers, while [3], three numbers or a non-finite one leave the
// defaults in place.
void ReadPair(const Platform::FieldReader& info, std::string_view key, float (&out)[2])
{
    std::vector<float> values;
    if (info.Read(key, values) && values.size() == 2 && std::isfinite(values[0]) && std::isfinite(values[1]))
    {
        out[0] = values[0];
        out[1] = values[1];
    }
}
} // namespace

void Badge::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    int value = _value;
    if (fields.Read("_value", value) && IsState(value))
    {
        _value = value;
    }
    const Platform::FieldReader info = fields.Child("_panelTransformInfo");
    if (info.IsObject())
    {
        ReadPair(info, "position", _panelTransformInfo.position);
        ReadPair(info, "size", _panelTransformInfo.size);
        ReadPair(info, "noticePosition", _panelTransformInfo.noticePosition);
        float rotation = 0.0f;
        if (info.Read("rotation", rotation) && std::isfinite(rotation))
        {
            _panelTransformInfo.rotation = rotation;
        }
    }
}

std::string Badge::Name() const
{
    return Economy::TermsTable::Translate(NameTerm());
}

std::string Badge::Description() const
{
    return Economy::TermsTable::Translate(DescriptionTerm());
}

void Badge::SetImageIcon(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(Key() + "Icon", image);
}

void Badge::SetImageIcon(const std::vector<Framework::Image*>& images) const
{
    Framework::AssetsHelper::SetSprite(Key() + "Icon", images);
}

void Badge::SetImageLargeIcon(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(Key() + "Icon_Large", image);
}

void Badge::SetImageLargeIcon(const std::vector<Framework::Image*>& images) const
{
    Framework::AssetsHelper::SetSprite(Key() + "Icon_Large", images);
}

// Works only once per locked badge: Own(1) takes state 0 to 1 and stamps the time, and a second
// Own(1) returns false and keeps the first time.
bool Badge::Own(int value)
{
    if (_value != BADGE_STATE_LOCK || value == BADGE_STATE_LOCK || !IsState(value))
    {
        return false;
    }
    _value = value;
    _ownedTimestamp = Framework::TimeHelper::GetTimestamp();
    // Raised last, so listeners already see the new state and time. The previous state is known to
    // be locked from the check above.
    _onValueChange.Raise(*this, BADGE_STATE_LOCK);
    return true;
}

bool Badge::SetValue(int value)
{
    if (value == _value || !IsState(value))
    {
        return false;
    }
    const int previous = _value;
    _value = value;
    _onValueChange.Raise(*this, previous);
    return true;
}

void Badge::Setup(BadgesGroup* parent)
{
    _parent = parent;
}

// State and time are checked separately, so a bad state does not cost the badge its saved time.
void Badge::Setup(BadgesGroup* parent, const BadgeData& data)
{
    _parent = parent;
    if (IsState(data.value))
    {
        _value = data.value;
    }
    if (std::isfinite(data.ownedTimestamp))
    {
        _ownedTimestamp = data.ownedTimestamp;
    }
}

} // namespace Engagement::Badges
