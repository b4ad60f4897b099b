/*
 * Reads the mask's padding from its fields and replaces it only when exactly four numbers are
 * given.
 */
#include "platform/ui/RectMask.h"

#include "platform/io/FieldReader.h"

#include <cmath>

namespace Platform::UI {

void RectMask::Deserialize(const FieldReader& fields)
{
    std::vector<float> padding;
    if (fields.Read("padding", padding))
    {
        if (padding.size() != 4)
        {
            fields.Error("field 'padding' must be [left, bottom, right, top]");
            return;
        }
        for (size_t i = 0; i < 4; i++)
        {
            // A NaN or infinite side becomes 0, so the stored padding stays finite.
            _padding[i] = std::isfinite(padding[i]) ? padding[i] : 0.0f;
        }
    }
}

} // namespace Platform::UI
