#include "economy/generators/FishModel.h"

#include "platform/io/FieldReader.h"

#include <algorithm>
#include <cmath>

namespace Economy::Generators {

void FishModel::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_jointAngle", _jointAngle);
    fields.Read("_minSpeed", _minSpeed);
    fields.Read("_maxSpeed", _maxSpeed);
    if (!std::isfinite(_jointAngle))
    {
        _jointAngle = -90.0f;
    }
    // Speeds are shown as they are; a bad pair is put in order rather than refused.
    if (!std::isfinite(_minSpeed) || _minSpeed < 0.0f)
    {
        _minSpeed = 0.15f;
    }
    if (!std::isfinite(_maxSpeed) || _maxSpeed < 0.0f)
    {
        _maxSpeed = 0.25f;
    }
    if (_maxSpeed < _minSpeed)
    {
        std::swap(_minSpeed, _maxSpeed);
    }
}

} // namespace Economy::Generators
