#pragma once

#include "framework/config/RecordReader.h"

namespace Economy {

/// The currency records read their members like every other configuration record.
using RecordFields = Framework::RecordReader;

} // namespace Economy
