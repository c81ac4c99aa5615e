/*
 * Gathers eligible colliders under a root, bakes their triangles into one mesh per tag and layer
 * in the root's local space, then creates a child object for each mesh. Collection ends before
 * anything is disabled or created, so the hierarchy walk never meets its own results.
 */
#include "engine/physics/StaticBatch.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

struct Group {
    std::string tag;
    int layer;
    std::shared_ptr<CollisionMesh> mesh;
};

float Det(Vector3 s) { return s.x * s.y * s.z; }

// Appends `local` (in `from`'s local space) to `into`, expressed in `root`'s local space.
void Bake(const CollisionMesh& local, const Transform& from, const Transform& root, CollisionMesh& into) {
    // Indices in the source start at zero, so they are shifted past the vertices already in the
    // target.
    const auto base = static_cast<int32_t>(into.vertices.size());
    for (Vector3 v : local.vertices)
        into.vertices.push_back(root.InverseTransformPoint(from.TransformPoint(v)));
    // A mirroring transform reverses triangle winding. When exactly one of the two scales has a
    // negative determinant, such as (-1,1,1) against (1,1,1), swapping b and c restores it; two
    // mirrorings cancel out.
    const bool mirrored = (Det(from.lossyScale()) < 0.0f) != (Det(root.lossyScale()) < 0.0f);
    // An incomplete triple at the end of the index list is ignored.
    for (size_t i = 0; i + 2 < local.indices.size(); i += 3) {
        int32_t a = local.indices[i], b = local.indices[i + 1], c = local.indices[i + 2];
        if (mirrored) std::swap(b, c);
        into.indices.insert(into.indices.end(), {base + a, base + b, base + c});
    }
}

void Collect(Object& o, std::vector<Collider*>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy()) return;
    for (Collider* c : o.GetComponents<Collider>()) {
        if (!c->enabled() || c->isTrigger() || c->attachedRigidbody()) continue;
        if (dynamic_cast<BoxCollider*>(c)) out.push_back(c);
        else if (auto* m = dynamic_cast<MeshCollider*>(c); m && !m->isConvex && m->mesh && m->mesh->valid())
            out.push_back(c);
    }
    for (Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}

}  // namespace

int StaticBatch::Combine(Object& root) {
    std::vector<Collider*> found;
    Collect(root, found);
    std::vector<Group> groups;
    const Transform& rootT = root.transform();
    for (Collider* c : found) {
        const Object& o = c->gameObject();
        // Looked up again for each collider, because push_back may move the groups and leave an
        // earlier pointer dangling.
        Group* g = nullptr;
        for (Group& existing : groups) {
            if (existing.tag == o.tag && existing.layer == o.layer) g = &existing;
        }
        if (!g) {
            groups.push_back({o.tag, o.layer, std::make_shared<CollisionMesh>()});
            g = &groups.back();
        }
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            CollisionMesh local;
            local.AddBox(box->center, box->size);
            Bake(local, c->transform(), rootT, *g->mesh);
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            Bake(*mesh->mesh, c->transform(), rootT, *g->mesh);
        }
        // Done after baking, so the geometry is already copied when the original goes out of use.
        c->SetEnabled(false);
    }
    for (Group& g : groups) {
        Object* merged = root.scene().CreateObject("Merged " + g.tag, &root.transform());
        merged->tag = g.tag;
        merged->layer = g.layer;
        merged->AddComponent<MeshCollider>(g.mesh, false);
    }
    // With nothing found there are no groups, so no child is created and the result is 0.
    return static_cast<int>(found.size());
}

}  // namespace engine
