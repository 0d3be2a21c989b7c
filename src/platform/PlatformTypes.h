#pragma once

namespace tether {
class TypeRegistry;

/// Registers the engine's own components and data assets (colliders, UI
/// widgets, clips, ...), in one explicit list.
void registerPlatformTypes(TypeRegistry& registry);
} // namespace tether
