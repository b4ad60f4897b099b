#pragma once

#include "platform/core/Object.h"

#include <string>

namespace Platform {

class FieldReader;

/// A named data asset: exists once per process, found by its name. Stored as a JSON file
/// `{"type": "<registered type>", "fields": {...}}` under `assets/`; the file name (without
/// ".json") is the asset's name.
class DataAsset : public Object
{
public:
    /// The asset's name; every feature finds its assets by it.
    const std::string& Key() const { return Name(); }

    /// Reads the asset's fields. Bad fields are logged by the reader and keep their defaults.
    virtual void Deserialize(const FieldReader& fields);

    /// Called by the asset store when the asset is released from memory.
    void Destroy() { MarkDestroyed(); }
};

} // namespace Platform
