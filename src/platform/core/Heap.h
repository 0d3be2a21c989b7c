#pragma once

namespace tether {

/// Sets the process heap up for a game that builds and frees whole scenes of
/// small objects. glibc keeps freed small blocks in "fast bins" and merges
/// them all whenever a large block is freed, a pass over every small block
/// freed since: after a scene of 100,000 objects (and its scene data) goes,
/// that pass costs more per object the bigger the scene. Without fast bins
/// each block is merged as it is freed, at a flat cost. Call once, first
/// thing in main(); elsewhere it does nothing.
void configureHeap();

} // namespace tether
