/*
 * Turns the JSON descriptions of rider bodies into prefabs and registry entries. LoadRiderBodies
 * parses them into plain data, noting problems as it goes, and CheckRiderBodies then tests the
 * rules that span several entries, such as unique ids and known bone names. RiderBodyPrefab
 * dresses a body and captures it in a builder that makes the bones, then the shapes, then the
 * ragdoll and the head camera. That order matters, because the later steps look bones up by name
 * in the map the bone step fills. The names from HumanBoneName tie the check, the ragdoll and the
 * camera to the same skeleton.
 */
#include "content/rider/RiderBodies.h"

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

#include "content/bike/PartCatalogue.h"
#include "content/catalog/JsonReader.h"
#include "content/rider/RiderOutfit.h"
#include "economy/SaveInformacoesPlayer.h"
#include "engine/animation/Avatar.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "rider/RiderRagdoll.h"
#include "rider/SetInfoPlayer.h"

namespace quirandel::content {

namespace {

using nlohmann::json;
using Need = JsonReader::Need;

// Leaves `out` untouched for an unknown name, so a caller's default survives. The match is exact,
// capitals included.
bool ShapeFromName(const std::string& name, engine::PrimitiveType& out) {
    static const std::map<std::string, engine::PrimitiveType> kShapes = {
        {"Box", engine::PrimitiveType::Box},
        {"Sphere", engine::PrimitiveType::Sphere},
        {"Capsule", engine::PrimitiveType::Capsule},
        {"Cylinder", engine::PrimitiveType::Cylinder}};
    auto it = kShapes.find(name);
    if (it == kShapes.end()) return false;
    out = it->second;
    return true;
}

// A bad value is reported and becomes white, and its name still enters the colour map. One broken
// colour therefore gives one problem here, not another for each shape that uses it.
engine::Color ColorOf(JsonReader& r, const json& value, const std::string& path) {
    float c[4];
    if (JsonReader::Numbers(value, 4, c)) return {c[0], c[1], c[2], c[3]};
    r.Problem(path, "expected a colour [r, g, b, a]");
    return engine::Color::white();
}

// The body's clothes are the shapes drawn in these colours.
std::string SlotOf(const std::string& colorName) {
    // The colour's name decides, not its value: a shape in a colour called "shirt" is clothing
    // whatever its numbers are, and renaming that colour in the data takes its shapes out of the
    // slot.
    if (colorName == "shirt") return SaveInformacoesPlayer::kCamisa;
    if (colorName == "trousers") return SaveInformacoesPlayer::kShorts;
    if (colorName == "shoes") return SaveInformacoesPlayer::kSapato;
    return "";
}

// Colours are read before shapes because each shape resolves its colour by name. A missing array
// leaves the matching list empty and the rest of the body is still read.
RiderBodyData ReadBody(JsonReader& r, const json& b, const std::string& path) {
    RiderBodyData out;
    // The fallback -1 is neither of the ids 0 and 1 that CheckRiderBodies asks for, so an entry
    // without an id does not stand in for a base body.
    out.id = r.Integer(b, path, "id", -1, Need::Required);
    out.name = r.String(b, path, "name", Need::Required);
    out.Genero = r.String(b, path, "Genero", Need::Required);
    std::map<std::string, engine::Color> colors;
    if (const json* cs = r.Object(b, path, "colors", Need::Required))
        for (auto& [k, v] : cs->items()) colors[k] = ColorOf(r, v, JsonReader::Join(path + "/colors", k));
    if (const json* bones = r.Array(b, path, "bones", Need::Required)) {
        for (size_t i = 0; i < bones->size(); ++i) {
            const std::string p = JsonReader::Join(path + "/bones", i);
            const json& j = (*bones)[i];
            RiderBodyData::Bone bone;
            bone.name = r.String(j, p, "name", Need::Required);
            // An empty parent is what marks the root bone, so it is optional here;
            // CheckRiderBodies counts the roots.
            bone.parent = r.String(j, p, "parent");
            bone.tag = r.String(j, p, "tag");
            bone.position = r.Vector(j, p, "position", {}, Need::Required);
            out.bones.push_back(bone);
        }
    }
    if (const json* shapes = r.Array(b, path, "shapes", Need::Required)) {
        for (size_t i = 0; i < shapes->size(); ++i) {
            const std::string p = JsonReader::Join(path + "/shapes", i);
            const json& j = (*shapes)[i];
            RiderBodyData::Shape s;
            s.bone = r.String(j, p, "bone", Need::Required);
            // On an unknown shape name `s.shape` keeps its default Box, and the shape is still
            // added after the problem is recorded.
            if (!ShapeFromName(r.String(j, p, "shape", Need::Required), s.shape))
                r.Problem(JsonReader::Join(p, "shape"), "expected Box, Sphere, Capsule or Cylinder");
            s.at = r.Vector(j, p, "at", {});
            s.size = r.Vector(j, p, "size", {}, Need::Required);
            s.euler = r.Vector(j, p, "euler", {});
            const std::string color = r.String(j, p, "color", Need::Required);
            s.slot = SlotOf(color);
            // A name missing from the map is reported and the shape stays white. An empty name
            // also stays white, with no message at this step.
            if (auto it = colors.find(color); it != colors.end()) s.color = it->second;
            else if (!color.empty())
                r.Problem(JsonReader::Join(p, "color"), "no colour named \"" + color + "\"");
            out.shapes.push_back(s);
        }
    }
    return out;
}

// The parts of a body that fall as one in a ragdoll, with their weight and how far their joint with
// the part above may swing and twist (degrees). The bones between them ride on the part above.
struct RagdollPart {
    // Looked up by its HumanBoneName in the body's bone map; a part whose bone is absent is passed
    // over.
    engine::HumanBodyBones bone;
    float mass, swing, twist;
};
// With all eleven bones present the masses add up to 66. Left and right carry equal figures, so a
// falling body has no built-in lean. The zero limits of the hips go unused, as the hips get no
// joint.
constexpr RagdollPart kRagdollParts[] = {
    {engine::HumanBodyBones::Hips, 12.0f, 0.0f, 0.0f},
    {engine::HumanBodyBones::Chest, 14.0f, 30.0f, 20.0f},
    {engine::HumanBodyBones::Head, 5.0f, 40.0f, 40.0f},
    {engine::HumanBodyBones::LeftUpperArm, 2.5f, 80.0f, 40.0f},
    {engine::HumanBodyBones::LeftLowerArm, 2.0f, 70.0f, 10.0f},
    {engine::HumanBodyBones::RightUpperArm, 2.5f, 80.0f, 40.0f},
    {engine::HumanBodyBones::RightLowerArm, 2.0f, 70.0f, 10.0f},
    {engine::HumanBodyBones::LeftUpperLeg, 8.0f, 70.0f, 20.0f},
    {engine::HumanBodyBones::LeftLowerLeg, 5.0f, 70.0f, 10.0f},
    {engine::HumanBodyBones::RightUpperLeg, 8.0f, 70.0f, 20.0f},
    {engine::HumanBodyBones::RightLowerLeg, 5.0f, 70.0f, 10.0f},
};

// The nearest bone above `t` (itself excluded) that carries a ragdoll body.
engine::Rigidbody* BodyAbove(engine::Transform& t) {
    // Bones without a body are stepped over: with a Spine between Chest and Hips, the chest finds
    // the hips. The bodies must all be in place before this is called, or a joint would skip its
    // real neighbour.
    for (engine::Transform* p = t.parent(); p; p = p->parent())
        if (auto* b = p->gameObject().GetComponent<engine::Rigidbody>()) return b;
    return nullptr;
}

// Bodies on the main bones and a collider for every shape; all asleep (kinematic, colliders off)
// until the body is thrown.
void AddRagdoll(const RiderBodyData& data, const std::map<std::string, engine::Transform*>& bones) {
    // Gives null for a bone the body lacks, so an incomplete skeleton still gets a ragdoll of the
    // parts it has.
    auto boneOf = [&](engine::HumanBodyBones b) -> engine::Transform* {
        auto it = bones.find(std::string(engine::HumanBoneName(b)));
        return it == bones.end() ? nullptr : it->second;
    };
    // Three passes in a fixed order: bodies, colliders, joints. The collider pass picks its bones
    // by their body, and the joint pass searches upwards for bodies, so both need this loop
    // finished for every part.
    for (const RagdollPart& part : kRagdollParts) {
        engine::Transform* t = boneOf(part.bone);
        if (!t) continue;
        auto* body = t->gameObject().AddComponent<engine::Rigidbody>();
        body->SetMass(part.mass);
        // While kinematic, the bone follows the pose it is given; gravity and the joints would
        // otherwise pull the skeleton apart from its animation.
        body->SetKinematic(true);
        body->interpolation = engine::RigidbodyInterpolation::Interpolate;
        body->angularDrag = 0.5f;
        body->drag = 0.05f;
    }
    // One collider per body, from the first shape on its bone: a single convex shape keeps the
    // physics' continuous collision test, so a body thrown fast does not pass through the street.
    for (const RiderBodyData::Shape& sh : data.shapes) {
        auto it = bones.find(sh.bone);
        if (it == bones.end()) continue;
        engine::Object& o = it->second->gameObject();
        // Skips bones that have no ragdoll body, and later shapes on a bone that already has a
        // collider. The clothes are appended after the body's own shapes, so the chest's collider
        // comes from the chest shape and not from the jacket over it.
        if (!o.GetComponent<engine::Rigidbody>() || o.GetComponent<engine::Collider>()) continue;
        engine::Collider* c = nullptr;
        // Sizes are full extents while colliders take radii, hence the halves. A sphere of size
        // (0.20, 0.24, 0.22) gets radius 0.12 from its largest side; a capsule takes its radius
        // from the wider of x and z and its height from y.
        if (sh.shape == engine::PrimitiveType::Sphere)
            c = o.AddComponent<engine::SphereCollider>(std::max({sh.size.x, sh.size.y, sh.size.z}) * 0.5f,
                                                       sh.at);
        else if (sh.shape == engine::PrimitiveType::Capsule || sh.shape == engine::PrimitiveType::Cylinder)
            c = o.AddComponent<engine::CapsuleCollider>(std::max(sh.size.x, sh.size.z) * 0.5f, sh.size.y,
                                                        sh.at);
        else c = o.AddComponent<engine::BoxCollider>(sh.size, sh.at);
        c->friction = 0.8f;
        c->SetEnabled(false);
    }
    for (const RagdollPart& part : kRagdollParts) {
        engine::Transform* t = boneOf(part.bone);
        // The hips are the top of the ragdoll, the part the others hang from, so they get no
        // joint.
        if (!t || part.bone == engine::HumanBodyBones::Hips) continue;
        engine::Rigidbody* above = BodyAbove(*t);
        // Without a body above there is nothing to connect to, and the part is left without a
        // joint.
        if (!above) continue;
        auto* joint = t->gameObject().AddComponent<engine::CharacterJoint>();
        joint->connectedBody = engine::Ref<engine::Rigidbody>(above);
        // Twist about the bone's own length: towards its first child, or up for the head.
        engine::Vector3 along = engine::Vector3::up();
        // The limit is a squared length, so 1e-6 means one millimetre: a child closer than that
        // gives no usable direction and the axis stays up. A child at (0, -0.3, 0) gives the axis
        // (0, -1, 0). The builder makes all bones before any shape, so shapes are added behind a
        // bone's child bones.
        if (!t->children().empty() && t->GetChild(0)->localPosition().sqrMagnitude() > 1e-6f)
            along = t->GetChild(0)->localPosition().normalized();
        joint->axis = along;
        joint->swingLimit = part.swing;
        joint->twistLimit = part.twist;
    }
    // Added last, when the bodies, colliders and joints exist. A body without hips gets no
    // RiderRagdoll.
    if (engine::Transform* hips = boneOf(engine::HumanBodyBones::Hips))
        hips->gameObject().AddComponent<RiderRagdoll>();
}

// The first-person camera, at the eyes of the head bone; shown only in the first-person view.
void AddHeadCamera(engine::Scene& s, engine::Object& root,
                   const std::map<std::string, engine::Transform*>& bones) {
    // Without a head bone the body gets neither the camera nor the SetInfoPlayer component, which
    // is added only here.
    auto it = bones.find(std::string(engine::HumanBoneName(engine::HumanBodyBones::Head)));
    if (it == bones.end()) return;
    engine::Object* cam = s.CreateObject("CameraPrimeiraPessoa", it->second);
    cam->tag = "MainCamera";
    // In the head bone's space, so the view follows each nod and turn of the head: 12 cm up and 13
    // cm forward from the joint.
    cam->transform().SetLocalPosition({0.0f, 0.12f, 0.13f});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 1500.0f;
    // The rig's third-person camera has the same "MainCamera" tag, so this one starts inactive to
    // avoid two active cameras under one tag. The root's SetInfoPlayer holds the reference for
    // switching it on.
    cam->SetActive(false);
    root.AddComponent<SetInfoPlayer>()->m_camera_First = engine::Ref<engine::Object>(cam);
}

}  // namespace

// Every entry of the array yields a body, with fallbacks where a field failed. Positions in the
// result therefore match those in the file, which CheckRiderBodies relies on when it reports
// "/bodies/2" for the third one. An unreadable file or a missing "bodies" array gives an empty
// list.
std::vector<RiderBodyData> LoadRiderBodies(const std::string& contentDir, ContentProblems& problems) {
    JsonReader r(kRiderBodiesFile, &problems);
    json doc;
    std::vector<RiderBodyData> out;
    if (!r.Load(contentDir + "/" + kRiderBodiesFile, doc)) return out;
    const json* bodies = r.Array(doc, "", "bodies", Need::Required);
    if (!bodies) return out;
    for (size_t i = 0; i < bodies->size(); ++i)
        out.push_back(ReadBody(r, (*bodies)[i], JsonReader::Join("/bodies", i)));
    return out;
}

// Only records problems; the bodies are neither changed nor dropped, so a caller that wants to
// refuse bad data must look at `problems`.
void CheckRiderBodies(const std::vector<RiderBodyData>& bodies, ContentProblems& problems) {
    auto problem = [&](size_t i, const std::string& sub, const std::string& what) {
        problems.push_back({kRiderBodiesFile, JsonReader::Join("/bodies", i) + sub, what});
    };
    std::set<int> ids;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const RiderBodyData& b = bodies[i];
        if (!ids.insert(b.id).second) problem(i, "/id", "id " + std::to_string(b.id) + " is used twice");
        std::set<std::string> names;
        int roots = 0, skeletons = 0, heads = 0;
        for (size_t k = 0; k < b.bones.size(); ++k) {
            const RiderBodyData::Bone& bone = b.bones[k];
            const std::string at = JsonReader::Join("/bones", k);
            // `names` holds just the bones already passed, so this rejects unknown parents, a bone
            // that is its own parent, and parents listed later. The prefab builder depends on that
            // order, since it hangs a bone whose parent it has not met on the body's root object.
            if (!bone.parent.empty() && !names.count(bone.parent))
                problem(i, at + "/parent", "parent \"" + bone.parent + "\" is not a bone listed before it");
            if (bone.parent.empty()) ++roots;
            if (!names.insert(bone.name).second)
                problem(i, at + "/name", "bone \"" + bone.name + "\" is listed twice");
            if (bone.tag == "Esqueleto") {
                ++skeletons;
                if (!bone.parent.empty())
                    problem(i, at + "/tag", "the bone tagged Esqueleto must be the root");
            }
            if (bone.tag == "Head") ++heads;
        }
        if (roots != 1) problem(i, "/bones", "needs exactly one root bone");
        if (skeletons != 1) problem(i, "/bones", "needs exactly one bone tagged Esqueleto");
        if (heads != 1) problem(i, "/bones", "needs exactly one bone tagged Head");
        // Walks the enum from 0 up to Count, so a role added to HumanBodyBones becomes required of
        // every body without a change here.
        for (int k = 0; k < static_cast<int>(engine::HumanBodyBones::Count); ++k) {
            const std::string role(engine::HumanBoneName(static_cast<engine::HumanBodyBones>(k)));
            if (!names.count(role)) problem(i, "/bones", "has no bone " + role + " for the animator");
        }
        // Runs after the bone loop, when `names` is complete, so a shape may name any bone
        // regardless of order.
        for (size_t k = 0; k < b.shapes.size(); ++k)
            if (!names.count(b.shapes[k].bone))
                problem(i, JsonReader::Join("/shapes", k) + "/bone",
                        "no bone named \"" + b.shapes[k].bone + "\"");
        if (b.shapes.empty()) problem(i, "/shapes", "a body needs shapes to be seen");
    }
    for (int base : {0, 1})
        if (!ids.count(base))
            problems.push_back({kRiderBodiesFile, "/bodies", "no body with id " + std::to_string(base)});
}

// Building is deferred: the returned prefab holds a function that makes a new set of objects each
// time it runs.
engine::Prefab RiderBodyPrefab(const RiderBodyData& body) {
    // Drawn dressed: the clothes are shapes on the same bones.
    RiderBodyData dressed = body;
    // The outfit is worked out from `body`, not from `dressed`, so growing the second list cannot
    // disturb the shapes being read.
    for (RiderBodyData::Shape& s : RiderOutfit::Shapes(body)) dressed.shapes.push_back(std::move(s));
    // Shared and constant, so copies of the prefab use one set of data, which stays alive after
    // the `body` argument is gone.
    auto data = std::make_shared<const RiderBodyData>(std::move(dressed));
    return engine::Prefab{
        body.name, [data](engine::Scene& s, engine::Transform* parent) {
            engine::Object* root = s.CreateObject(data->name, parent);
            root->tag = "Person";
            std::map<std::string, engine::Transform*> bones;
            for (const RiderBodyData::Bone& b : data->bones) {
                // The root bone's empty parent is not in the map, so it lands on the root object.
                // Any other name not yet in the map ends up there too.
                auto it = bones.find(b.parent);
                engine::Transform* up = it != bones.end() ? it->second : &root->transform();
                engine::Object* o = s.CreateObject(b.name, up);
                o->tag = b.tag;
                o->transform().SetLocalPosition(b.position);
                bones[b.name] = &o->transform();
            }
            // One material per colour, shared by the shapes of the body.
            std::map<std::tuple<float, float, float, float>, std::shared_ptr<engine::Material>> mats;
            for (const RiderBodyData::Shape& sh : data->shapes) {
                auto it = bones.find(sh.bone);
                // A shape on an unknown bone is left out and the rest of the body is still built.
                if (it == bones.end()) continue;
                // The clothing slot becomes the object's name, which sets clothing apart from skin
                // and hair, all named "malha".
                engine::Object* o = s.CreateObject(sh.slot.empty() ? "malha" : sh.slot, it->second);
                o->transform().SetLocalPosition(sh.at);
                o->transform().SetLocalRotation(engine::Quaternion::Euler(sh.euler));
                // Capsules and cylinders are 2 high at scale 1; the data gives full sizes.
                engine::Vector3 scale = sh.size;
                // A capsule 0.3 m tall gets a y scale of 0.15, and 0.15 times 2 is 0.3 again.
                if (sh.shape == engine::PrimitiveType::Capsule || sh.shape == engine::PrimitiveType::Cylinder)
                    scale.y *= 0.5f;
                o->transform().SetLocalScale(scale);
                auto* r = o->AddComponent<engine::MeshRenderer>();
                r->mesh = engine::Mesh::Primitive(sh.shape);
                // Colours share a material only when all four numbers are equal, so the jacket and
                // its darker collar get separate ones. The map lasts for one build, so two riders
                // placed from the same prefab have materials of their own and can be repainted
                // separately.
                auto key = std::make_tuple(sh.color.r, sh.color.g, sh.color.b, sh.color.a);
                auto& m = mats[key];
                if (!m) m = engine::Material::Create(data->name, sh.color);
                r->SetSharedMaterial(m);
            }
            // Needs the finished bone map, and reads shape sizes from the data rather than from
            // the objects just made.
            AddRagdoll(*data, bones);
            AddHeadCamera(s, *root, bones);
            return root;
        }};
}

// Keeps the order of `bodies` and takes them as they are, without running CheckRiderBodies.
std::vector<Personagem> RiderBodyRegistry(const std::vector<RiderBodyData>& bodies) {
    std::vector<Personagem> out;
    for (const RiderBodyData& b : bodies)
        out.push_back(Personagem{b.id, RiderBodyPrefab(b), engine::Avatar::Humanoid(b.name), b.Genero});
    return out;
}

}  // namespace quirandel::content
