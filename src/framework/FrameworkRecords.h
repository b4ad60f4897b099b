#pragma once

namespace Framework {

/// Registers the framework's own configuration records (equations and timers) with the record
/// registry. Safe to call more than once.
void RegisterFrameworkRecords();

} // namespace Framework
