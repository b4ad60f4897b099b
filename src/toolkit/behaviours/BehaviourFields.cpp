/*
 * Reads a field as a list of floats and turns it into a vector only when exactly three came back,
 * so [1, 1] is reported and refused.
 */
#include "toolkit/behaviours/BehaviourFields.h"

#include "platform/io/FieldReader.h"

#include <string>
#include <vector>

namespace Toolkit {

bool ReadVector3(const Platform::FieldReader& fields, std::string_view key, Platform::Vector3& out)
{
    std::vector<float> values;
    if (!fields.Read(key, values))
    {
        return false;
    }
    if (values.size() != 3)
    {
        fields.Error("field '" + std::string(key) + "' should be [x, y, z]");
        return false;
    }
    out = {values[0], values[1], values[2]};
    return true;
}

} // namespace Toolkit
