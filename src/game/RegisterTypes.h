#pragma once

namespace tether {
class TypeRegistry;

/// Registers every engine and game type, in one explicit list. Call once at
/// start-up (the `tether` executable, tests and benchmarks do).
void registerAllTypes(TypeRegistry& registry);
/// The same on the global registry, once per process.
void registerAllTypes();
} // namespace tether
