#pragma once

namespace engine {

class Object;

// Merges static geometry so that thousands of buildings cost one collision object: every enabled,
// non-trigger BoxCollider and non-convex MeshCollider under `root` (active objects only) that
// belongs to no Rigidbody is baked into one MeshCollider per (tag, layer), each on a new child of
// `root` carrying that tag and layer, and the originals are disabled. The merged geometry is placed
// relative to `root`, so moving the root (the floating origin) moves it. Returns the number of
// colliders merged. Call it once the block is built; later changes to the originals are not seen.
class StaticBatch {
public:
    static int Combine(Object& root);
};

}  // namespace engine
