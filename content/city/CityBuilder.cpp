/*
 * Turns loaded city data into scene objects: streets, blocks with buildings and lights, places,
 * the house, spawn points, ramps and the trigger shell around it all. Build runs the steps in a
 * fixed order, because the later ones use what the earlier ones collect: first the rectangles that
 * must stay free of buildings, then the street mesh, then one root object and one open mesh per
 * block. Places and the house add their buildings to those block meshes, and the last step turns
 * the meshes into renderers and colliders and links neighbouring zones. Ground positions are
 * Vector2 values whose y is the world's z. The scene holds the objects, while the returned
 * CityObjects carries the references that other code needs to find them.
 */
#include "content/city/CityBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/city/CityBlocks.h"
#include "content/city/CityLots.h"
#include "content/city/CityMeshBuilder.h"
#include "content/city/CityTerrain.h"
#include "content/city/StreetGeometry.h"
#include "content/city/WaypointGenerator.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace quirandel::content {

namespace {

using engine::Color;
using engine::Object;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;
constexpr float kGridStep = 12.5f;    // ground meshes follow the hills at this spacing
constexpr float kStreetStep = 10.0f;  // and the streets at this one
constexpr float kSkirtDepth = 1.0f;   // block edges reach this far under the street
constexpr float kKeepClear = 8.0f;    // half-size of the square kept free of buildings around a place
// At 12.5 m a cell this covers a side of 800 m; a longer side keeps 64 cells and they grow
// instead.
constexpr int kMaxCells = 64;         // ground meshes have at most this many cells a side

const Color kAsphalt{0.20f, 0.20f, 0.22f};
const Color kSidewalk{0.70f, 0.68f, 0.64f};
const Color kGrass{0.33f, 0.52f, 0.28f};
// The lot's shade is masked with 7 to pick an entry, so the table has to keep exactly eight
// colours unless the mask changes with it.
const Color kFacades[8] = {{0.93f, 0.87f, 0.72f}, {0.85f, 0.55f, 0.45f}, {0.60f, 0.75f, 0.85f},
                           {0.95f, 0.80f, 0.45f}, {0.75f, 0.85f, 0.65f}, {0.88f, 0.88f, 0.88f},
                           {0.80f, 0.65f, 0.80f}, {0.95f, 0.65f, 0.55f}};

// The tag and building colour of each kind of place.
struct Kind {
    // Place writes this on the place's object, so a changed text also changes what code looking
    // for the tag will find.
    const char* tag;
    Color color;
};
const Kind kDelivery{"PontoDeEntrega", {0.9f, 0.9f, 0.9f}};
const Kind kSnack{"BarraquinhaDeLanche", {1.0f, 0.78f, 0.15f}};
const Kind kRestaurant{"Restaurante", {0.80f, 0.38f, 0.18f}};
const Kind kCarrier{"Transportadora", {0.30f, 0.42f, 0.80f}};
const Kind kGas{"PostoDeGasolina", {0.90f, 0.15f, 0.10f}};
const Kind kHospital{"Hospital", {0.97f, 0.97f, 1.0f}};
const Kind kWorkshop{"Oficina", {0.45f, 0.45f, 0.50f}};
const Kind kClothing{"LojaDeRoupa", {0.85f, 0.30f, 0.62f}};
const Kind kWheelie{"RuaDoGrau", {1, 1, 1}};
const Kind kDealer{"Concessionaria", {0.15f, 0.60f, 0.90f}};
const Kind kHouse{"Casa", {0.95f, 0.90f, 0.62f}};
const Kind kGarage{"Garagem", {0.6f, 0.6f, 0.6f}};

Quaternion Yaw(float degrees) { return Quaternion::Euler(0, degrees, 0); }

// The ground direction of a yaw: 0 degrees gives (0, 1), which is +z, and 90 degrees gives (1, 0),
// which is +x. Callers get the matching right-hand direction as {f.y, -f.x}, so at yaw 0 right is
// +x.
Vector2 Forward(float yawDeg) {
    float a = yawDeg * kPi / 180.0f;
    return {std::sin(a), std::cos(a)};
}

// An axis-aligned rectangle around a rectangle turned by yaw.
GroundRect Around(Vector2 center, Vector2 size, float yawDeg, float grow = 0) {
    // Each half-extent adds up the shares of both sides along that axis. A 10 by 6 rectangle
    // turned by 90 degrees has f = (1, 0) and r = (0, -1), giving hx = 3 and hz = 5; a grow of 2
    // makes them 5 and 7.
    Vector2 f = Forward(yawDeg), r{f.y, -f.x};
    float hx = std::abs(r.x) * size.x / 2 + std::abs(f.x) * size.y / 2 + grow;
    float hz = std::abs(r.y) * size.x / 2 + std::abs(f.y) * size.y / 2 + grow;
    return {{center.x - hx, center.y - hz}, {center.x + hx, center.y + hz}};
}

// Ground centre of a place's own building.
Vector2 BuildingCenter(const PlaceData& p) {
    // The building stands behind the spot, away from the street it faces. With a setback of 2 and
    // a depth of 10 its centre is 7 m behind the position.
    return p.position - Forward(p.yaw) * (p.setback + p.building.z / 2);
}

// Holds the state shared by the building steps. It is meant for a single Build, which moves the
// result out and leaves the meshes used up.
class Builder {
public:
    Builder(engine::Scene& scene, const CityData& data)
        : scene_(scene), data_(data), terrain_(data.layout), blocks_(data.layout) {}

    // The order of the calls matters. BlockRoot, BlockIndex and AddPlaceBuilding index lists that
    // BuildBlocks fills, so ramps and places have to come after it, and LinkZones has to follow
    // the last step that adds to a block mesh.
    CityObjects Build() {
        Object* root = scene_.CreateObject("Cidade");
        root_ = &root->transform();
        city_.root = root_;
        city_.pontos.Mapa = root_;
        cityMaterial_ = engine::Material::Create("Cidade");
        lampMaterial_ = engine::Material::Create("Luminarias", {1.0f, 0.95f, 0.8f});
        lampMaterial_->emissionColor = {1.0f, 0.85f, 0.55f};
        city_.streetLights = lampMaterial_;
        // Must run before BuildBlocks, since lots, street lights and trees are tested against this
        // list as they are laid out; a rectangle added later would not remove a building already
        // merged into a mesh.
        CollectKeepClear();
        BuildStreets();
        BuildFallbackGround();
        BuildBorder();
        BuildBlocks();
        BuildRamps();
        BuildPlaces();
        BuildHouse();
        BuildPoints();
        BuildCarried();
        BuildWorldEdge();
        LinkZones();
        city_.waypoints = Waypoints();
        city_.streets = data_.layout.streets;
        // city_ is a member, so without the move the return would copy all its lists.
        return std::move(city_);
    }

private:
    // Takes a world position even when there is a parent: the object is parented first and then
    // placed, so the parent's own position does not shift it. A null parent means the city root,
    // which therefore has to exist already.
    Object* Create(const std::string& name, Transform* parent, Vector3 world, float yaw = 0,
                   const char* tag = nullptr) {
        Object* o = scene_.CreateObject(name, parent ? parent : root_);
        o->transform().SetPosition(world);
        o->transform().SetRotation(Yaw(yaw));
        if (tag) o->tag = tag;
        return o;
    }

    // The centre is in the object's own frame, so the volume turns with the yaw of a place.
    static void AddTrigger(Object* o, Vector3 size, Vector3 center) {
        auto* box = o->AddComponent<engine::BoxCollider>(size, center);
        box->SetTrigger(true);
    }

    void AddStatic(Object* o, const CityMeshBuilder& mesh,
                   const std::shared_ptr<engine::Material>& material) {
        // Rendering and collision are decided separately below, because a mesh may have one
        // without the other: paint is drawn but not solid, and the whole street mesh still
        // collides after its faces went to the pieces.
        if (mesh.empty() && mesh.collision()->empty()) return;
        if (!mesh.render()->indices.empty()) {
            auto* renderer = o->AddComponent<engine::MeshRenderer>();
            renderer->mesh = mesh.render();
            renderer->SetSharedMaterial(material);
        }
        if (!mesh.collision()->empty()) o->AddComponent<engine::MeshCollider>(mesh.collision());
        // Each kind of surface of the merged geometry in one renderer with its picture.
        using Surface = CityMeshBuilder::Surface;
        // Plain is left out here because its faces are drawn with the material passed in, by the
        // renderer above.
        for (Surface kind : {Surface::Asphalt, Surface::Sidewalk, Surface::Kerb, Surface::Grass,
                             Surface::Building, Surface::Roof}) {
            std::shared_ptr<engine::Mesh> part = mesh.surface(kind);
            if (!part || part->indices.empty()) continue;
            Object* child =
                scene_.CreateObject(o->name + " " + SurfaceMaterial(kind)->mainTexture, &o->transform());
            auto* renderer = child->AddComponent<engine::MeshRenderer>();
            renderer->mesh = part;
            renderer->SetSharedMaterial(SurfaceMaterial(kind));
        }
    }

    // One shared material a kind of surface, white so the faces' own colours show through the
    // picture. The facades' emission lights their windows at night.
    const std::shared_ptr<engine::Material>& SurfaceMaterial(CityMeshBuilder::Surface kind) {
        // Indexed by the numeric value of Surface, so the order of the pictures has to follow the
        // order of that enum.
        static const char* const kPictures[] = {"",      "asfalto", "calcada", "meio-fio",
                                                "grama", "fachada", "telhado"};
        // A reference to the slot, so the material made on the first request is kept and later
        // meshes share it.
        auto& m = surfaceMaterials_[static_cast<size_t>(kind)];
        if (!m) {
            m = engine::Material::Create(std::string("Cidade ") + kPictures[static_cast<int>(kind)]);
            m->mainTexture = kPictures[static_cast<int>(kind)];
            if (kind == CityMeshBuilder::Surface::Building) {
                m->emissionColor = {1.0f, 0.8f, 0.45f};
                // Hands the facade material out so that its window glow can be controlled for the
                // whole city at once. It is set when the first building face is finished; a city
                // without buildings leaves it unset.
                city_.windows = m;
            }
        }
        return m;
    }

    // Where someone standing at a ground point has his feet: the sidewalk off the streets.
    float Surface(Vector2 p) const { return blocks_.At(p) ? terrain_.Sidewalk(p) : terrain_.Ground(p); }
    // The ground point's y becomes the world's z, and lift is added on top of whichever surface
    // lies there.
    Vector3 OnSurface(Vector2 p, float lift = 0) const { return {p.x, Surface(p) + lift, p.y}; }

    // A ground mesh over a rectangle, following the hills, `raise` above the ground, with skirts.
    void AddGround(CityMeshBuilder& mesh, Vector2 lo, Vector2 hi, float raise, Color color, Vector3 origin) {
        // A huge block gets coarser cells rather than an unbounded mesh.
        int nx = std::clamp(static_cast<int>(std::ceil((hi.x - lo.x) / kGridStep)), 1, kMaxCells);
        // A 100 m side gets 8 cells of 12.5 m, while a 1000 m side would need 80 and is held at 64
        // cells of about 15.6 m. The lower bound of 1 keeps the divisions below from dividing by
        // zero.
        int nz = std::clamp(static_cast<int>(std::ceil((hi.y - lo.y) / kGridStep)), 1, kMaxCells);
        // Each grid point once: the cells and skirts share them.
        std::vector<Vector3> points;
        points.reserve(static_cast<size_t>((nx + 1) * (nz + 1)));
        for (int i = 0; i <= nx; ++i) {
            for (int k = 0; k <= nz; ++k) {
                float x = lo.x + (hi.x - lo.x) * static_cast<float>(i) / static_cast<float>(nx);
                float z = lo.y + (hi.y - lo.y) * static_cast<float>(k) / static_cast<float>(nz);
                // Heights are sampled at world coordinates and the origin is taken off afterwards,
                // because the vertices live in the frame of the block's object. Callers whose
                // object sits at the city's origin pass a zero origin.
                points.push_back(Vector3{x, terrain_.Ground(x, z) + raise, z} - origin);
            }
        }
        // Points are stored column by column, nz + 1 to a column: with nz = 8, point (2, 3) is at
        // index 2 * 9 + 3 = 21.
        auto at = [&](int i, int k) { return points[static_cast<size_t>(i * (nz + 1) + k)]; };
        using Surface = CityMeshBuilder::Surface;
        // The picture is chosen by comparing with the two colour constants, so a ground colour
        // that differs from both is drawn plain, without a picture.
        mesh.SetSurface(color == kGrass ? Surface::Grass
                                        : (color == kSidewalk ? Surface::Sidewalk : Surface::Plain));
        for (int i = 0; i < nx; ++i)
            for (int k = 0; k < nz; ++k)
                mesh.AddTop(at(i, k + 1), at(i + 1, k + 1), at(i + 1, k), at(i, k), color);
        // A sidewalk's sides show the kerb picture; grass keeps its own picture on the skirts.
        if (color == kSidewalk) mesh.SetSurface(Surface::Kerb);
        // Skirts face outwards, each edge walked with the outside on the viewer's side.
        for (int i = 0; i < nx; ++i) {
            // The skirt drops by the raise plus 1 m, so it ends 1 m below the terrain whatever the
            // raise: border grass at 0.05 gets a skirt of 1.05. This hides gaps where street and
            // block follow a hill in pieces of different length.
            mesh.AddSkirt(at(i, 0), at(i + 1, 0), raise + kSkirtDepth, color);
            mesh.AddSkirt(at(i + 1, nz), at(i, nz), raise + kSkirtDepth, color);
        }
        for (int k = 0; k < nz; ++k) {
            mesh.AddSkirt(at(0, k + 1), at(0, k), raise + kSkirtDepth, color);
            mesh.AddSkirt(at(nx, k), at(nx, k + 1), raise + kSkirtDepth, color);
        }
        // The chosen surface stays set on the mesh, so it is put back for the poles and trees that
        // go into the same mesh next.
        mesh.SetSurface(Surface::Plain);
    }

    // Half is measured from the centre, so the default of 8 reserves a square of 16 by 16 m.
    void KeepClear(Vector2 p, float half = kKeepClear) {
        keepClear_.push_back({{p.x - half, p.y - half}, {p.x + half, p.y + half}});
    }

    // Reserves up to three areas: the spot itself, the building with 2 m around it, and the
    // trigger volume with 1 m around it. A building or trigger without a ground size adds nothing.
    void KeepClearPlace(const PlaceData& p) {
        KeepClear(p.position);
        if (p.building.x > 0 && p.building.z > 0)
            keepClear_.push_back(Around(BuildingCenter(p), {p.building.x, p.building.z}, p.yaw, 2));
        if (p.trigger.x > 0 && p.trigger.z > 0) {
            // The trigger's offset is given in the place's own frame, so it is turned into the
            // world with the right and forward directions before the rectangle is put around it.
            Vector2 f = Forward(p.yaw), r{f.y, -f.x};
            Vector2 c = p.position + r * p.triggerOffset.x + f * p.triggerOffset.z;
            keepClear_.push_back(Around(c, {p.trigger.x, p.trigger.z}, p.yaw, 1));
        }
    }

    void CollectKeepClear() {
        const PlacesData& pl = data_.places;
        for (const auto* list : {&pl.pontosDeEntregas, &pl.barraquinhasDeLanches, &pl.restaurantes,
                                 &pl.transportadoras, &pl.postosDeGasolinas, &pl.hospitais, &pl.ruasDoGrau})
            for (const PlaceData& p : *list) KeepClearPlace(p);
        for (const auto* list : {&pl.oficinas, &pl.lojasDeRoupas})
            for (const ShowroomData& s : *list) {
                KeepClearPlace(s.place);
                // The turntable of a showroom can lie well away from the place's spot, so it gets
                // its own square of 12 by 12 m.
                Vector2 f = Forward(s.place.yaw), r{f.y, -f.x};
                KeepClear(s.place.position + r * s.pivotOffset.x + f * s.pivotOffset.z, 6);
            }
        KeepClearPlace(pl.concessionaria);
        KeepClearPlace(data_.house.door);
        KeepClearPlace(data_.house.garage);
        KeepClear(data_.house.pivoMoto);
        const CityPoints& pt = data_.points;
        for (Vector3 p : {pt.playerStart, pt.motoStart, pt.fullRestart, pt.worldOrigin})
            KeepClear({p.x, p.z});
        for (Vector2 p : pt.pontosDoPlayerAposMorte) KeepClear(p);
        KeepClear(pt.pontoDoReboque);
        KeepClear(pt.pontoDaMoto);
        // The square is centred on the middle of the ramp and its half-size is the full length, so
        // it covers the run whichever way the ramp points and leaves room at both ends: a 10 m
        // ramp reserves 20 by 20 m.
        for (const RampData& r : data_.layout.ramps)
            KeepClear(r.position + Forward(r.yaw) * (r.length / 2), r.length);
    }

    void BuildStreets() {
        // The object is created now, but its renderers and collider are added in FinishStreets,
        // when the blocks that share out the faces exist.
        streets_ = Create("Ruas", root_, {}, 0, "Asfalto");
        streetMesh_ = std::make_unique<CityMeshBuilder>("Ruas");
        CityMeshBuilder& mesh = *streetMesh_;
        for (const StreetData& s : data_.layout.streets) {
            float length = Vector2::Distance(s.from, s.to);
            // A street without length has no direction, and the division below would give unusable
            // numbers. AddMarkings and AddCrosswalks divide by the length as well and rely on this
            // check.
            if (length <= 0 || s.width <= 0) continue;
            Vector2 dir = (s.to - s.from) / length, right{dir.y, -dir.x};
            // Each end reaches past its last crossing so that corners are paved.
            Vector2 start = s.from - dir * (s.width / 2);
            // The half width at the start and another at the end: a street 100 m long and 10 m
            // wide is paved over 110 m, in 11 pieces of 10 m.
            float total = length + s.width;
            // At most 256 pieces, so beyond 2560 m of paving the pieces become longer than 10 m.
            int pieces = std::clamp(static_cast<int>(std::ceil(total / kStreetStep)), 1, kMaxCells * 4);
            // Both edges at each piece's end once: neighbouring pieces share them.
            std::vector<Vector3> left, rightEdge;
            for (int i = 0; i <= pieces; ++i) {
                for (float side : {-1.0f, 1.0f}) {
                    Vector2 p = start + dir * (total * static_cast<float>(i) / static_cast<float>(pieces)) +
                                right * (side * s.width / 2);
                    (side < 0 ? left : rightEdge).push_back(terrain_.OnStreet(p));
                }
            }
            mesh.SetSurface(CityMeshBuilder::Surface::Asphalt);
            for (size_t i = 0; i < static_cast<size_t>(pieces); ++i)
                mesh.AddTop(left[i + 1], rightEdge[i + 1], rightEdge[i], left[i], kAsphalt);
            // The paint goes into the same mesh as the asphalt but without its picture, and is
            // later handed to the blocks together with it.
            mesh.SetSurface(CityMeshBuilder::Surface::Plain);
            AddMarkings(mesh, s);
            AddCrosswalks(mesh, s);
        }
    }

    // The streets collide as one, but are drawn in pieces, each with the block it lies by, so only
    // the pieces near the view are drawn and a block's zone takes its streets along. A piece keeps
    // the city's frame (its object sits at the block's origin turned back), so the asphalt's
    // picture runs on unbroken from one piece to the next.
    void FinishStreets() {
        // The mesh is released at the end of this method, so a second call finds nothing to do.
        if (!streetMesh_) return;
        const auto& blocks = blocks_.blocks();
        // One slot for each block, in the order of blocks_ and blockRoots_; a slot stays null when
        // no street face is nearest to that block.
        std::vector<std::unique_ptr<CityMeshBuilder>> pieces(blocks.size());
        streetMesh_->HandOverFaces([&](Vector3 centre) -> CityMeshBuilder* {
            size_t best = blocks.size();
            float nearest = INFINITY;
            for (size_t i = 0; i < blocks.size(); ++i) {
                const CityBlock& b = blocks[i];
                // The distance from the block's rectangle along x, zero within its range. For a
                // block from 10 to 90, a centre at 4 gives 6, one at 50 gives 0 and one at 95
                // gives 5.
                const float dx = std::max({b.min.x - centre.x, 0.0f, centre.x - b.max.x});
                const float dz = std::max({b.min.y - centre.z, 0.0f, centre.z - b.max.y});
                // Squared distances are enough for comparing. As the test is strict, a face
                // equally near to two blocks goes to the one earlier in the list, so each face has
                // a single owner.
                if (dx * dx + dz * dz < nearest) {
                    nearest = dx * dx + dz * dz;
                    best = i;
                }
            }
            // Happens when the layout encloses no block, for example with a single street.
            if (best == blocks.size()) return nullptr;
            if (!pieces[best]) pieces[best] = std::make_unique<CityMeshBuilder>("Ruas");
            return pieces[best].get();
        });
        AddStatic(streets_, *streetMesh_, cityMaterial_);
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i] || pieces[i]->empty()) continue;
            Object* piece = scene_.CreateObject("Ruas", &blockRoots_[i]->transform());
            // A block root at (100, 2, 50) puts its piece at (-100, -2, -50), so the piece's
            // vertices, which are in city coordinates, need no conversion.
            piece->transform().SetLocalPosition(-blockRoots_[i]->transform().localPosition());
            AddStatic(piece, *pieces[i], cityMaterial_);
        }
        streetMesh_.reset();
    }

    // Zebra crossings on this street on both sides of every crossing with an avenue (or on an
    // avenue, of every crossing), just outside the crossing's square.
    void AddCrosswalks(CityMeshBuilder& mesh, const StreetData& s) {
        float length = Vector2::Distance(s.from, s.to);
        Vector2 dir = (s.to - s.from) / length, right{dir.y, -dir.x};
        const Color white{0.92f, 0.92f, 0.92f};
        for (const StreetData& o : data_.layout.streets) {
            float t;
            // Crossing fills t, the crossing's place along this street as a fraction of its
            // length, so t may be read only once the call has returned true. The cheap tests stand
            // first and spare the call.
            if (&o == &s || !(s.avenue || o.avenue) || !StreetGeometry::Crossing(s, o, t)) continue;
            for (float side : {-1.0f, 1.0f}) {
                // With a 10 m wide street crossing at 50 m, the zebras are centred at 43 and 57 m.
                // Each is 3 m deep, so the first runs from 41.5 to 44.5 and ends half a metre
                // before the crossing's square.
                float centre = t * length + side * (o.width / 2 + 2.0f);
                if (centre < 1.5f || centre > length - 1.5f) continue;  // no zebra past the street's ends
                // Bars half a metre wide, one each metre, starting 0.6 m in from the edge. An 8 m
                // wide street gets seven, from -3.4 to the one at 2.6, which ends at 3.1 and so
                // stays on the asphalt.
                for (float across = -s.width / 2 + 0.6f; across < s.width / 2 - 0.5f; across += 1.0f) {
                    auto at = [&](float along, float off) {
                        Vector2 q = s.from + dir * along + right * off;
                        return Vector3{q.x, terrain_.Ground(q) + 0.06f, q.y};
                    };
                    float a0 = centre - 1.5f, a1 = centre + 1.5f, o0 = across, o1 = across + 0.5f;
                    // Each corner takes its own ground height, so a bar tilts with the hill. The
                    // last argument leaves the paint out of the collision.
                    mesh.AddTop(at(a1, o0), at(a1, o1), at(a0, o1), at(a0, o0), white, false);
                }
            }
        }
    }

    // Painted lines, drawn only: a double yellow line along avenues, a dashed white one along other
    // two-way streets, and white edge lines along one-way streets.
    void AddMarkings(CityMeshBuilder& mesh, const StreetData& s) {
        float length = Vector2::Distance(s.from, s.to);
        Vector2 dir = (s.to - s.from) / length, right{dir.y, -dir.x};
        // High enough to stay above the street's straight pieces where the hill curves up.
        const float lift = 0.06f, half = 0.1f;
        // Paint stops at the crossings: the stretches of this street inside another street.
        std::vector<std::pair<float, float>> crossings;
        // Notes the span of each crossing in metres along this street: a 10 m wide street crossing
        // halfway along 100 m gives 45 to 55.
        for (const StreetData& o : data_.layout.streets) {
            float t;
            if (&o != &s && StreetGeometry::Crossing(s, o, t))
                crossings.emplace_back(t * length - o.width / 2, t * length + o.width / 2);
        }
        // The stripe function below walks the spans once from front to back and paints the gaps
        // between them, which works only when they are in order.
        std::sort(crossings.begin(), crossings.end());
        // Paints one straight strip 0.2 m wide between two distances along the street, at a
        // sideways offset from its centre line. It does not look at crossings; stripe does that
        // before calling it.
        auto paint = [&](float offset, float from, float to, Color c) {
            Vector2 a = s.from + dir * from + right * offset, b = s.from + dir * to + right * offset;
            auto at = [&](Vector2 p, float side) {
                Vector2 q = p + right * (side * half);
                return Vector3{q.x, terrain_.Ground(q) + lift, q.y};
            };
            mesh.AddTop(at(b, -1), at(b, 1), at(a, 1), at(a, -1), c, false);
        };
        // Cuts the crossings out of one line. A line from 40 to 60 over a crossing from 45 to 55
        // is painted from 40 to 45 and from 55 to 60.
        auto stripe = [&](float offset, float from, float to, Color c) {
            for (auto [c0, c1] : crossings) {
                if (to <= c0 || from >= c1) continue;
                if (from < c0) paint(offset, from, c0, c);  // the part before the crossing
                from = std::max(from, c1);                  // and on after it
                // The line ended inside the crossing, so nothing is left to paint.
                if (from >= to) return;
            }
            paint(offset, from, to, c);
        };
        const Color white{0.92f, 0.92f, 0.92f}, yellow{0.95f, 0.78f, 0.10f};
        // Lines are laid in pieces that follow the hills.
        const float step = std::max(kStreetStep, length / static_cast<float>(kMaxCells * 4));
        // Being an avenue counts first: a one-way avenue still gets the double yellow line, and
        // the edge lines are for one-way streets that are not avenues.
        if (s.avenue || !s.oneWay) {
            if (s.avenue) {
                for (float d = 0; d < length; d += step) {
                    stripe(-0.2f, d, std::min(d + step, length), yellow);
                    stripe(0.2f, d, std::min(d + step, length), yellow);
                }
            } else {
                const float dash = 3.0f, gap = 4.0f;
                // A dash and its gap take 7 m, so a 100 m street gets 14 dashes, the last from 91
                // to 94 m. The cap of 1024 bounds the mesh on a very long street.
                int dashes = std::min(static_cast<int>(length / (dash + gap)), kMaxCells * 16);
                for (int i = 0; i < dashes; ++i) {
                    float d = static_cast<float>(i) * (dash + gap);
                    stripe(0, d, d + dash, white);
                }
            }
        } else {
            // The edge lines run 0.4 m inside each edge of the asphalt. The end of each piece is
            // held to the street's length, so the last one may be shorter.
            for (float d = 0; d < length; d += step) {
                stripe(-s.width / 2 + 0.4f, d, std::min(d + step, length), white);
                stripe(s.width / 2 - 0.4f, d, std::min(d + step, length), white);
            }
        }
    }

    // Without streets (a broken or missing streets file) there would be nothing to stand on and
    // nothing to catch a fall: lay a flat square of ground around the starts instead.
    void BuildFallbackGround() {
        if (!data_.layout.streets.empty()) return;
        Object* ground = Create("Chao", root_, {}, 0, "Asfalto");
        CityMeshBuilder mesh("Chao");
        const float half = 1000.0f;
        // The box is 1 m thick and centred half a metre down, so its top is at height 0.
        // BuildWorldEdge uses the same 1000 m for its walls when there are no streets, so the two
        // sizes belong together.
        mesh.AddBox({0, -0.5f, 0}, {2 * half, 1.0f, 2 * half}, kAsphalt);
        AddStatic(ground, mesh, cityMaterial_);
    }

    // Grass beyond the outermost streets, so the city does not end at a kerb.
    void BuildBorder() {
        // Without streets there is no outer kerb to start from, and without a margin the strips
        // would have no width.
        if (data_.layout.streets.empty() || data_.layout.margin <= 0) return;
        Object* border = Create("Borda", root_, {});
        CityMeshBuilder mesh("Borda");
        // The grass starts at the outer kerb of the outermost street on each side.
        float west = 0, east = 0, south = 0, north = 0;
        for (const StreetData& s : data_.layout.streets) {
            auto on = [](float a, float b, float line) {
                return std::abs(a - line) < 0.01f && std::abs(b - line) < 0.01f;
            };
            // Both ends have to lie on the outermost line, within a centimetre, so a street that
            // merely ends there does not count. Where several streets share the line, the widest
            // one decides where the grass begins.
            if (on(s.from.x, s.to.x, blocks_.streetsMin.x)) west = std::max(west, s.width / 2);
            if (on(s.from.x, s.to.x, blocks_.streetsMax.x)) east = std::max(east, s.width / 2);
            if (on(s.from.y, s.to.y, blocks_.streetsMin.y)) south = std::max(south, s.width / 2);
            if (on(s.from.y, s.to.y, blocks_.streetsMax.y)) north = std::max(north, s.width / 2);
        }
        // The stored limits are centre lines: with the westernmost street at x = -200 and 10 m
        // wide, the grass begins at -205.
        Vector2 in0 = blocks_.streetsMin - Vector2{west, south},
                in1 = blocks_.streetsMax + Vector2{east, north};
        Vector2 out0 = in0 - Vector2{data_.layout.margin, data_.layout.margin},
                out1 = in1 + Vector2{data_.layout.margin, data_.layout.margin};
        // The south and north strips run the full width and take the corners; the west and east
        // strips fill only the stretch between them, so no grass overlaps.
        AddGround(mesh, out0, {out1.x, in0.y}, 0.05f, kGrass, {});
        AddGround(mesh, {out0.x, in1.y}, out1, 0.05f, kGrass, {});
        AddGround(mesh, {out0.x, in0.y}, {in0.x, in1.y}, 0.05f, kGrass, {});
        AddGround(mesh, {in1.x, in0.y}, {out1.x, in1.y}, 0.05f, kGrass, {});
        AddStatic(border, mesh, cityMaterial_);
    }

    // Adds one entry each to the zones, the block roots and the block meshes for each block, in
    // the order of blocks_. BlockIndex, FinishStreets and LinkZones rely on the same index meaning
    // the same block in all of them, so no block may be skipped before those entries are made.
    void BuildBlocks() {
        for (const CityBlock& b : blocks_.blocks()) {
            Vector2 c = b.center();
            std::string name = "Quarteirao " + std::to_string(b.column) + "," + std::to_string(b.row);
            Object* block = Create(name, root_, terrain_.OnStreet(c));
            // The block's root stands at its centre at street height. The block's geometry is
            // stored relative to this point, hence the origin passed to the methods that add to
            // its mesh.
            Vector3 origin = block->transform().position();
            CityZone zone;
            zone.root = &block->transform();
            city_.zones.push_back(zone);
            blockRoots_.push_back(block);

            // The mesh stays open after this loop, as places standing on the block still add their
            // buildings to it.
            auto& mesh = blockMeshes_.emplace_back(std::make_unique<CityMeshBuilder>(name));
            AddGround(*mesh, b.min, b.max, data_.layout.sidewalkHeight, b.open ? kGrass : kSidewalk, origin);
            AddStreetLights(*mesh, block, b, origin);
            if (b.open) {
                // Open blocks still get ground and street lights; only the generated buildings are
                // replaced by trees.
                AddTrees(*mesh, b, origin);
                continue;
            }
            // The seed depends on the column and row alone, so a block is given the same seed each
            // time the city is built. The shift keeps column and row apart, so blocks (1, 0) and
            // (0, 1) get different seeds.
            uint64_t seed = 0x9e3779b97f4a7c15ull ^ (static_cast<uint64_t>(b.column) << 32) ^
                            static_cast<uint64_t>(b.row);
            for (const Lot& lot : CityLots::Generate(b, data_.layout.sidewalkWidth, keepClear_, seed)) {
                const GroundRect& f = lot.footprint;
                // On a slope the four corners differ in height. With corners from 2.0 to 3.5 and a
                // lot height of 10, the box runs from 1.0 to 13.5: the base is sunk below the
                // lowest corner, so no gap shows downhill, and the full height remains above the
                // highest.
                float lowest = INFINITY, highest = -INFINITY;
                for (Vector2 corner : {f.min, f.max, Vector2{f.min.x, f.max.y}, Vector2{f.max.x, f.min.y}}) {
                    lowest = std::min(lowest, terrain_.Sidewalk(corner));
                    highest = std::max(highest, terrain_.Sidewalk(corner));
                }
                float bottom = lowest - 1.0f, top = highest + lot.height;
                Vector2 mid = (f.min + f.max) * 0.5f;
                mesh->SetSurface(CityMeshBuilder::Surface::Building);
                mesh->AddBox(Vector3{mid.x, (bottom + top) / 2, mid.y} - origin,
                             {f.max.x - f.min.x, top - bottom, f.max.y - f.min.y}, kFacades[lot.shade & 7]);
                mesh->SetSurface(CityMeshBuilder::Surface::Plain);
            }
        }
    }

    // Street lights on the sidewalks along the avenues, every 35 m, their arms over the street:
    // the poles go into the block's geometry (a rider can hit them), the lamps into one renderer
    // per block with the shared lamp material.
    void AddStreetLights(CityMeshBuilder& mesh, Object* block, const CityBlock& b, Vector3 origin) {
        // The lamps are kept in a mesh of their own because they use the glowing lamp material,
        // while poles and arms go into the block's mesh.
        CityMeshBuilder lamps("Luminarias");
        std::vector<Vector3> heads;
        const Color pole{0.35f, 0.36f, 0.38f};
        const float inset = 0.6f, spacing = 35.0f, height = 7.0f, arm = 1.6f;
        // Lays lights along one kerb. The direction towards the street is a unit vector along x or
        // z, and the arm and head sizes below depend on that.
        auto row = [&](Vector2 from, Vector2 to, Vector2 towardsStreet) {
            float length = Vector2::Distance(from, to);
            Vector2 dir = (to - from) / length;
            // The first light stands half a spacing in, so rows on neighbouring blocks do not
            // crowd the corner. A 100 m side gets lights at 17.5, 52.5 and 87.5 m.
            for (float d = spacing / 2; d < length - 2; d += spacing) {
                Vector2 p = from + dir * d - towardsStreet * inset;
                // A light whose 3 m square touches a reserved area is left out, not moved, so the
                // others in the row keep their spacing.
                GroundRect spot{{p.x - 1.5f, p.y - 1.5f}, {p.x + 1.5f, p.y + 1.5f}};
                if (std::any_of(keepClear_.begin(), keepClear_.end(),
                                [&](const GroundRect& k) { return spot.Overlaps(k); }))
                    continue;
                float base = terrain_.Sidewalk(p);
                Vector3 foot = Vector3{p.x, base, p.y} - origin;
                // The pole runs from 0.4 m below the sidewalk to 7 m above it, so its foot stays
                // buried on a slope.
                mesh.AddBox(foot + Vector3{0, height / 2 - 0.2f, 0}, {0.18f, height + 0.4f, 0.18f}, pole);
                Vector3 out{towardsStreet.x, 0, towardsStreet.y};
                Vector3 armSize =
                    std::abs(out.x) > 0.5f ? Vector3{arm, 0.1f, 0.1f} : Vector3{0.1f, 0.1f, arm};
                // The arm starts at the pole and is centred half its length out. With the pole 0.6
                // m behind the kerb and the arm 1.6 m long, the lamp hangs 1 m over the street.
                // The arm is drawn without collision; the pole is solid.
                mesh.AddBox(foot + Vector3{0, height, 0} + out * (arm / 2), armSize, pole, false);
                Vector3 headSize =
                    std::abs(out.x) > 0.5f ? Vector3{0.6f, 0.15f, 0.3f} : Vector3{0.3f, 0.15f, 0.6f};
                lamps.AddBox(foot + Vector3{0, height - 0.1f, 0} + out * arm, headSize, Color::white(),
                             false);
                // The light source is placed at 6.7 m, just under the lamp box, whose underside is
                // at about 6.8 m, and not inside the box.
                heads.push_back(foot + Vector3{0, height - 0.3f, 0} + out * arm);
            }
        };
        // North is the side with the larger z and east the one with the larger x. Each row gets
        // the two ends of its kerb and the direction that leads off the block.
        if (b.avenueNorth) row({b.min.x, b.max.y}, {b.max.x, b.max.y}, {0, 1});
        if (b.avenueSouth) row({b.min.x, b.min.y}, {b.max.x, b.min.y}, {0, -1});
        if (b.avenueEast) row({b.max.x, b.min.y}, {b.max.x, b.max.y}, {1, 0});
        if (b.avenueWest) row({b.min.x, b.min.y}, {b.min.x, b.max.y}, {-1, 0});
        // A block without an avenue beside it, or with all its lights left out, gets no lamp
        // object.
        if (lamps.empty()) return;
        Object* o = scene_.CreateObject("Luminarias", &block->transform());
        auto* renderer = o->AddComponent<engine::MeshRenderer>();
        renderer->mesh = lamps.render();
        renderer->SetSharedMaterial(lampMaterial_);
        renderer->castShadows = false;
        // Each lamp lights a pool of the street and sidewalk under it; off by day, switched on
        // with the lamps' glow (by the clock, or the night view).
        for (Vector3 head : heads) {
            Object* pool = scene_.CreateObject(kStreetLampLight, &o->transform());
            pool->transform().SetLocalPosition(head);
            auto* light = pool->AddComponent<engine::Light>();
            light->type = engine::Light::Type::Point;
            light->color = {1.0f, 0.82f, 0.55f, 1.0f};
            light->intensity = 1.6f;
            light->range = 13.0f;
            light->SetEnabled(false);
            // Collected so the lights can be switched together later; they are created disabled.
            city_.streetLamps.emplace_back(light);
        }
    }

    // Trees on a jittered grid over an open block, clear of every place and point.
    void AddTrees(CityMeshBuilder& mesh, const CityBlock& b, Vector3 origin) {
        // Seeded from the block's column and row, so the layout repeats from one build to the next
        // as long as the data stays the same.
        engine::Random random(0x7ee5ull ^ (static_cast<uint64_t>(b.column) << 20) ^
                              static_cast<uint64_t>(b.row));
        const float spacing = 14.0f, inset = data_.layout.sidewalkWidth + 4.0f;
        const Color trunk{0.40f, 0.28f, 0.18f}, leaves{0.20f, 0.45f, 0.18f};
        int planted = 0;
        // Both loops test the count, so a very large park stops at 400 trees. The inset keeps the
        // trunks off the edge even after the shift of up to 4 m.
        for (float x = b.min.x + inset; x <= b.max.x - inset && planted < 400; x += spacing) {
            for (float z = b.min.y + inset; z <= b.max.y - inset && planted < 400; z += spacing) {
                // Grid points are 14 m apart and each tree shifts by at most 4 m along an axis, so
                // neighbouring trunks stay at least 6 m apart.
                Vector2 p{x + random.Range(-4.0f, 4.0f), z + random.Range(-4.0f, 4.0f)};
                GroundRect spot{{p.x - 2.5f, p.y - 2.5f}, {p.x + 2.5f, p.y + 2.5f}};
                // A tree left out here has drawn its shift but not its height or crown, so a new
                // reserved area in a park also changes the trees that come after it.
                if (std::any_of(keepClear_.begin(), keepClear_.end(),
                                [&](const GroundRect& k) { return spot.Overlaps(k); }))
                    continue;
                // The trunk starts 0.6 m below the surface and ends at its height. The crown
                // begins half a metre below that, so the two overlap, and it is drawn without
                // collision so that only the trunk stops a rider.
                float base = terrain_.Sidewalk(p), height = random.Range(3.0f, 5.0f),
                      crown = random.Range(2.5f, 4.0f);
                mesh.AddBox(Vector3{p.x, base + height / 2 - 0.3f, p.y} - origin, {0.4f, height + 0.6f, 0.4f},
                            trunk);
                mesh.AddBox(Vector3{p.x, base + height + crown / 2 - 0.5f, p.y} - origin,
                            {crown, crown, crown}, leaves, false);
                ++planted;
            }
        }
    }

    // The block a ground point lies in (its index), or -1.
    int BlockIndex(Vector2 p) const {
        const CityBlock* b = blocks_.At(p);
        if (!b) return -1;
        // At returns a pointer into the block list, so the distance from the list's start is the
        // index, which also fits blockRoots_ and blockMeshes_.
        return static_cast<int>(b - blocks_.blocks().data());
    }
    // A point on a street or outside the blocks belongs to the city root, so an object there is
    // not part of a block's zone.
    Transform* BlockRoot(Vector2 p) const {
        int i = BlockIndex(p);
        return i < 0 ? root_ : &blockRoots_[static_cast<size_t>(i)]->transform();
    }

    void AddPlaceBuilding(const PlaceData& p, Color color) {
        if (p.building.x <= 0 || p.building.y <= 0 || p.building.z <= 0) return;
        Vector2 c = BuildingCenter(p);
        // The building is merged into the mesh of the block under its centre. A centre that lies
        // in no block has no mesh to go into, and the place is then built without a building.
        int i = BlockIndex(c);
        if (i < 0) return;
        Vector3 origin = blockRoots_[static_cast<size_t>(i)]->transform().position();
        float base = terrain_.Sidewalk(c);
        CityMeshBuilder& mesh = *blockMeshes_[static_cast<size_t>(i)];
        mesh.SetSurface(CityMeshBuilder::Surface::Building);
        // The box is made 1 m taller and starts 1 m below the sidewalk. For a height of 6 it is 7
        // m tall with its centre 2.5 m above the sidewalk, so it reaches from -1 to 6. The height
        // is taken at the centre alone.
        mesh.AddBox(Vector3{c.x, base - 1 + (p.building.y + 1) / 2, c.y} - origin,
                    {p.building.x, p.building.y + 1, p.building.z}, color, true, Yaw(p.yaw));
        mesh.SetSurface(CityMeshBuilder::Surface::Plain);
    }

    // A place: an object at its spot facing its street, tagged by kind, with its trigger volume.
    Object* Place(const PlaceData& p, const Kind& kind) {
        // The parent block is looked up 2 m behind the spot, towards the building: a spot on the
        // kerb or just in the street then still belongs to the block it serves. The object itself
        // stands at the spot.
        Object* o = Create(p.name, BlockRoot(p.position - Forward(p.yaw) * 2), OnSurface(p.position), p.yaw,
                           kind.tag);
        // A volume needs all three sizes; with one of them zero the place has no trigger of its
        // own.
        if (p.trigger.x > 0 && p.trigger.y > 0 && p.trigger.z > 0) AddTrigger(o, p.trigger, p.triggerOffset);
        AddPlaceBuilding(p, kind.color);
        return o;
    }

    void Places(const std::vector<PlaceData>& list, const Kind& kind, std::vector<Ref<Transform>>& out) {
        for (const PlaceData& p : list) out.push_back(&Place(p, kind)->transform());
    }

    // A place's own view: a camera looking at its turntable, hidden until the place shows it.
    Object* ViewCamera(const std::string& name, Object* parent, Vector3 local, Vector3 lookAt) {
        // The camera's position is in the parent's frame, but the point it looks at is in the
        // world, so callers pass a world position for the latter.
        Object* o = Spot(scene_, name, parent, local);
        o->transform().LookAt(lookAt);
        auto* camera = o->AddComponent<engine::Camera>();
        camera->depth = 5;  // above the riding cameras while shown
        camera->fieldOfView = 50;
        o->SetActive(false);
        return o;
    }

    // A spot in a place's own frame.
    static Object* Spot(engine::Scene& scene, const std::string& name, Object* parent, Vector3 local) {
        Object* o = scene.CreateObject(name, &parent->transform());
        // No rotation is set, so the spot follows the way its parent faces.
        o->transform().SetLocalPosition(local);
        return o;
    }

    // Place and entrance are the same object, so the trigger that marks the place is also where it
    // is entered. The turntable and camera are its children and turn with its yaw.
    CityShowroom Showroom(const ShowroomData& s, const Kind& kind) {
        Object* place = Place(s.place, kind);
        CityShowroom room;
        room.place = &place->transform();
        room.entrance = &place->transform();
        Object* pivot = Spot(scene_, "Pivo", place, s.pivotOffset);
        Object* camera =
            ViewCamera("Camera", place, s.cameraOffset, pivot->transform().position() + Vector3{0, 0.8f, 0});
        room.pivot = &pivot->transform();
        room.camera = &camera->transform();
        return room;
    }

    void BuildPlaces() {
        const PlacesData& pl = data_.places;
        Places(pl.pontosDeEntregas, kDelivery, city_.destinos.pontosDeEntregas);
        Places(pl.barraquinhasDeLanches, kSnack, city_.destinos.barraquinhasDeLanches);
        Places(pl.restaurantes, kRestaurant, city_.destinos.restaurantes);
        Places(pl.transportadoras, kCarrier, city_.destinos.transportadoras);
        Places(pl.postosDeGasolinas, kGas, city_.destinos.postosDeGasolinas);
        Places(pl.hospitais, kHospital, city_.destinos.hospitais);
        for (const ShowroomData& s : pl.oficinas) {
            // The workshop list and the destinations grow together, so an index means the same
            // workshop in both; the clothing stores below work the same way.
            city_.workshops.push_back(Showroom(s, kWorkshop));
            city_.destinos.oficinas.push_back(city_.workshops.back().place);
        }
        for (const ShowroomData& s : pl.lojasDeRoupas) {
            city_.clothingStores.push_back(Showroom(s, kClothing));
            city_.destinos.lojasDeRoupas.push_back(city_.clothingStores.back().place);
        }
        Places(pl.ruasDoGrau, kWheelie, city_.destinos.ruasDoGrau);
        Object* dealer = Place(pl.concessionaria, kDealer);
        city_.dealer = &dealer->transform();
    }

    void BuildHouse() {
        const HouseData& h = data_.house;
        Object* door = Place(h.door, kHouse);
        city_.houseDoor = &door->transform();
        city_.destinos.casas.push_back(&door->transform());
        // The garage is an ordinary place with its own tag and trigger. The point where the
        // motorcycle appears is a separate object under the city root, with its own yaw.
        Object* garage = Place(h.garage, kGarage);
        city_.garage = &garage->transform();
        city_.destinos.garagens.push_back(&garage->transform());
        // A little above the floor, so a motorcycle created there settles onto its wheels.
        city_.pontos.pivoMoto =
            &Create("Pivo da Moto", root_, OnSurface(h.pivoMoto, 0.3f), h.pivoMotoYaw)->transform();

        // The rooms stand at their own origin and hang under the city root, so they are in no
        // block's zone.
        Object* interiors = Create("Interiores", root_, h.interiorOrigin);
        city_.pontos.pivotCasa = &Spot(scene_, "Pivo da Casa", interiors, h.pivot)->transform();
        for (const HouseGradeData& g : h.grades) city_.houses.push_back(Interior(interiors, g));
    }

    CityHouseGrade Interior(Object* parent, const HouseGradeData& g) {
        const HouseData& h = data_.house;
        // All the rooms share one position inside the parent, so two of them active at once would
        // overlap. A grade without a name is called by its id, such as "Casa 2".
        Object* room = Spot(scene_, g.name.empty() ? "Casa " + std::to_string(g.id) : g.name, parent, {});
        CityMeshBuilder mesh(room->name);
        Vector3 s = g.size;
        const float t = 0.2f;
        const Color floor{0.55f, 0.40f, 0.28f}, wall{0.92f, 0.90f, 0.84f};
        // The floor's top is at height 0 and the walls stand outside the given size, so the free
        // space inside is exactly g.size. The floor and ceiling reach under and over the walls.
        mesh.AddBox({0, -t / 2, 0}, {s.x + 2 * t, t, s.z + 2 * t}, floor);
        mesh.AddBox({0, s.y + t / 2, 0}, {s.x + 2 * t, t, s.z + 2 * t}, wall);
        // The walls across z are longer by both thicknesses and close the corners; the walls
        // across x fit between them, so no faces coincide there.
        mesh.AddBox({0, s.y / 2, s.z / 2 + t / 2}, {s.x + 2 * t, s.y, t}, wall);
        mesh.AddBox({0, s.y / 2, -s.z / 2 - t / 2}, {s.x + 2 * t, s.y, t}, wall);
        mesh.AddBox({s.x / 2 + t / 2, s.y / 2, 0}, {t, s.y, s.z}, wall);
        mesh.AddBox({-s.x / 2 - t / 2, s.y / 2, 0}, {t, s.y, s.z}, wall);
        mesh.AddBox(h.bed + Vector3{0, 0.25f, 0}, {1.4f, 0.5f, 2.0f}, {0.3f, 0.4f, 0.75f});
        mesh.AddBox(h.wardrobe + Vector3{-0.6f, 1.0f, 0}, {0.6f, 2.0f, 1.4f}, {0.45f, 0.3f, 0.2f});
        AddStatic(room, mesh, cityMaterial_);

        CityHouseGrade grade;
        grade.id = g.id;
        grade.nivelNecessario = g.nivelNecessario;
        grade.valor = g.valor;
        grade.casa = room;
        grade.pivotCasa = &Spot(scene_, "Pivo", room, h.pivot)->transform();
        // Makes a spot with a trigger standing on it: the volume is raised by half its height, so
        // its bottom is at the floor and not half below it.
        auto spot = [&](const char* name, Vector3 at, Vector3 size) {
            Object* o = Spot(scene_, name, room, at);
            AddTrigger(o, size, {0, size.y / 2, 0});
            return Ref<Transform>(&o->transform());
        };
        grade.bed = spot("Cama", h.bed, {2.2f, 2.0f, 2.8f});
        grade.exit = spot("Saida", h.exit, {1.6f, 2.0f, 1.0f});
        grade.renovation = spot("Reforma", h.renovation, {1.6f, 2.0f, 1.6f});
        grade.wardrobe = spot("Guarda-Roupa", h.wardrobe, {1.6f, 2.0f, 1.6f});
        // The figure's spot is 1.2 m from the wardrobe along x and the camera 3.4 m, so the camera
        // looks back from 2.2 m away, at a height of 1 m on the figure.
        Object* pivot = Spot(scene_, "Pivo do Guarda-Roupa", room, h.wardrobe + Vector3{1.2f, 0, 0});
        Object* camera = ViewCamera("Camera do Guarda-Roupa", room, h.wardrobe + Vector3{3.4f, 1.5f, 0},
                                    pivot->transform().position() + Vector3{0, 1.0f, 0});
        grade.wardrobePivot = &pivot->transform();
        grade.wardrobeCamera = &camera->transform();
        // Shown one at a time by the house controller.
        room->SetActive(false);
        return grade;
    }

    // The points for respawning, the tow and the motorcycle are ground positions and get their
    // height from the surface plus 0.1 m. The two starts are full positions and are used as the
    // data gives them, without following the terrain.
    void BuildPoints() {
        const CityPoints& p = data_.points;
        Object* points = Create("Pontos", root_, {});
        for (size_t i = 0; i < p.pontosDoPlayerAposMorte.size(); ++i)
            city_.pontos.pontosDoPlayerAposMorte.push_back(
                &Create("Renascer " + std::to_string(i + 1), &points->transform(),
                        OnSurface(p.pontosDoPlayerAposMorte[i], 0.1f))
                     ->transform());
        city_.pontos.pontoDoReboque =
            &Create("Ponto do Reboque", &points->transform(), OnSurface(p.pontoDoReboque, 0.1f))->transform();
        city_.pontos.pontoDaMoto =
            &Create("Ponto da Moto", &points->transform(), OnSurface(p.pontoDaMoto, 0.1f))->transform();
        city_.playerStart = &Create("Inicio do Jogador", &points->transform(), p.playerStart)->transform();
        city_.motoStart = &Create("Inicio da Moto", &points->transform(), p.motoStart)->transform();
    }

    // Hidden objects that jobs attach to their points with the local placement kept, so each sits
    // just in front of the point it is attached to.
    Object* Carried(const std::string& name, const char* tag, Vector3 triggerSize,
                    engine::PrimitiveType shape, Vector3 modelSize, Color color) {
        Object* o = scene_.CreateObject(name, root_);
        o->tag = tag;
        // In front means +z of whatever it is attached to, since this is a local position.
        o->transform().SetLocalPosition({0, 0, 1.5f});
        AddTrigger(o, triggerSize, {0, triggerSize.y / 2, 0});
        Object* model =
            Spot(scene_, "Modelo", o,
                 {0, shape == engine::PrimitiveType::Capsule ? modelSize.y / 2 : modelSize.y / 2, 0});
        // The capsule's height goes into its scale halved: a passenger of 1.7 m gets a y scale of
        // 0.85, and the model is centred 0.85 m up so that it stands on the ground.
        model->transform().SetLocalScale(shape == engine::PrimitiveType::Capsule
                                             ? Vector3{modelSize.x, modelSize.y / 2, modelSize.z}
                                             : modelSize);
        auto* renderer = model->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::Mesh::Primitive(shape);
        renderer->SetSharedMaterial(engine::Material::Create(name, color));
        // Stays hidden until a job attaches and shows it.
        o->SetActive(false);
        return o;
    }

    void BuildCarried() {
        auto markerMaterial = engine::Material::Create("Marcador", {0.1f, 0.8f, 1.0f});
        markerMaterial->emissionEnabled = true;
        markerMaterial->emissionColor = {0.1f, 0.8f, 1.0f};
        for (const std::string& name : data_.places.passageiros) {
            // Wide enough to reach into the street: the passenger is picked up from the motorcycle.
            Object* body = Carried("Passageiro " + name, "Passageiro", {5.0f, 2.0f, 5.0f},
                                   engine::PrimitiveType::Capsule, {0.5f, 1.7f, 0.5f}, {0.9f, 0.6f, 0.4f});
            // The marker floats at 2.6 m, clear of the 1.7 m passenger. As a child it moves and
            // disappears with the body, and it is also handed out separately so that it can be
            // switched alone.
            Object* marker = Spot(scene_, "Marcador", body, {0, 2.6f, 0});
            marker->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
            auto* r = marker->AddComponent<engine::MeshRenderer>();
            r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Sphere);
            r->SetSharedMaterial(markerMaterial);
            city_.destinos.passageiros.push_back({body, marker});
        }
        city_.destinos.comida = Carried("Comida", "Comida", {2.5f, 2.0f, 2.5f}, engine::PrimitiveType::Box,
                                        {0.4f, 0.3f, 0.4f}, {0.95f, 0.3f, 0.2f});
        city_.destinos.pacote = Carried("Pacote", "Pacote", {2.5f, 2.0f, 2.5f}, engine::PrimitiveType::Box,
                                        {0.6f, 0.5f, 0.6f}, {0.7f, 0.5f, 0.3f});
        // Delivery is accepted on foot or riding: the volume reaches from the sidewalk into the street.
        city_.destinos.local_Entrega =
            Carried("Local de Entrega", "LocalDeEntrega", {7.0f, 3.0f, 7.0f}, engine::PrimitiveType::Cylinder,
                    {3.0f, 0.1f, 3.0f}, {0.2f, 0.9f, 0.3f});
        // Undoes the 1.5 m placement from Carried, since the delivery area is centred on its point
        // and does not lie in front of it.
        city_.destinos.local_Entrega->transform().SetLocalPosition({0, 0, 0});
    }

    void BuildRamps() {
        for (const RampData& r : data_.layout.ramps) {
            float a = r.angle * kPi / 180.0f;
            // The length is measured along the slope, so its ground reach is length times cosine.
            // A 10 m ramp at 30 degrees has its middle 4.33 m ahead of the position.
            Vector2 mid = r.position + Forward(r.yaw) * (r.length * std::cos(a) / 2);
            const float thick = 0.6f;
            // The box is placed by its centre, so half the thickness is taken off to bring the top
            // face, not the middle, down to the surface at the foot. For that ramp the centre is
            // 2.5 - 0.26 = 2.24 m up.
            Vector3 center{mid.x, Surface(r.position) + r.length * std::sin(a) / 2 - thick / 2 * std::cos(a),
                           mid.y};
            Object* ramp = Create(r.name.empty() ? "Rampa" : r.name, BlockRoot(mid), center, 0, "Asfalto");
            CityMeshBuilder mesh(ramp->name);
            // The tilt and yaw are put into the mesh while the object itself stays unturned. The
            // negative angle raises the end that lies ahead in the ramp's direction.
            mesh.AddBox({}, {r.width, thick, r.length}, {0.3f, 0.3f, 0.32f}, true,
                        Quaternion::Euler(-r.angle, r.yaw, 0));
            AddStatic(ramp, mesh, cityMaterial_);
        }
    }

    // Trigger walls around the city and a floor under it (tag "FimDoMundo").
    void BuildWorldEdge() {
        Object* edge = Create("FimDoMundo", root_, {}, 0, "FimDoMundo");
        city_.worldEdge = edge;
        // Measured from the outermost centre lines, so the walls stand beyond the grass, which
        // ends one margin past the outer kerbs.
        float reach = data_.layout.margin + 30.0f;
        Vector2 lo = blocks_.streetsMin - Vector2{reach, reach},
                hi = blocks_.streetsMax + Vector2{reach, reach};
        if (data_.layout.streets.empty()) {
            lo = {-1000, -1000};  // around the fallback ground
            hi = {1000, 1000};
        }
        Vector2 mid = (lo + hi) * 0.5f, size = hi - lo;
        // Below the lowest the ground can reach: valleys (hills of negative height) lower it.
        float lowest = 0;
        // The depths of all the valleys are added as if they lay on one spot, which can only put
        // the floor too low: heights of -5, 8 and -3 give -8.
        for (const HillData& hill : data_.layout.hills) lowest += std::min(hill.height, 0.0f);
        const float wall = 20.0f, low = lowest - data_.points.worldEdgeDepth, high = 600.0f;
        // The top of the floor volume lies at low, and it reaches under the walls on all four
        // sides, so there is no gap along the bottom edge.
        AddTrigger(edge, {size.x + 2 * wall, wall, size.y + 2 * wall}, {mid.x, low - wall / 2, mid.y});
        // The walls run from low up to 600: with low at -58 they are 658 m tall and centred at
        // 271.
        float h = high - low, cy = (high + low) / 2;
        // The walls across x are longer by a wall's thickness at each end and close the corners;
        // the walls across z fit between them.
        AddTrigger(edge, {wall, h, size.y + 2 * wall}, {lo.x - wall / 2, cy, mid.y});
        AddTrigger(edge, {wall, h, size.y + 2 * wall}, {hi.x + wall / 2, cy, mid.y});
        AddTrigger(edge, {size.x, h, wall}, {mid.x, cy, lo.y - wall / 2});
        AddTrigger(edge, {size.x, h, wall}, {mid.x, cy, hi.y + wall / 2});
    }

    // Each block's merged geometry goes on last, once every place has added its building.
    void LinkZones() {
        // Shares the street faces out among the block roots, which have existed since BuildBlocks.
        // The street pieces become children of the blocks, beside the block geometry added next.
        FinishStreets();
        for (size_t i = 0; i < blockRoots_.size(); ++i) {
            Object* geometry = scene_.CreateObject("Geometria", &blockRoots_[i]->transform());
            AddStatic(geometry, *blockMeshes_[i], cityMaterial_);
        }
        const float radius = 300.0f + 50.0f;  // the zones' neighbour radius plus the margin they add
        for (size_t i = 0; i < city_.zones.size(); ++i) {
            Vector3 p = city_.zones[i].root->position();
            for (size_t j = 0; j < city_.zones.size(); ++j) {
                // The distance is between block centres and includes the difference in height. It
                // is the same both ways, so two zones list each other, and a zone never lists
                // itself. The stored number is an index into city_.zones, so that list must keep
                // its order.
                if (i != j && Vector3::Distance(p, city_.zones[j].root->position()) <= radius)
                    city_.zones[i].vizinhas.push_back(static_cast<int>(j));
            }
        }
    }

    // The stored graph with every neighbour that names no other waypoint dropped, so the GPS never
    // follows a broken index; the graph of the streets when nothing usable was stored.
    std::vector<Point> Waypoints() const {
        // Works on a copy because the data is read-only here.
        std::vector<Point> points = data_.waypoints;
        if (points.empty()) return WaypointGenerator::Generate(data_.layout);
        const int n = static_cast<int>(points.size());
        for (int i = 0; i < n; ++i) {
            auto& nb = points[static_cast<size_t>(i)].neighbours;
            // Of three waypoints, number 1 with the neighbours 0, 1, 5 and -1 keeps only 0. A
            // waypoint left without neighbours stays in the list, because removing it would shift
            // the indices the others refer to.
            nb.erase(std::remove_if(nb.begin(), nb.end(), [&](int j) { return j < 0 || j >= n || j == i; }),
                     nb.end());
        }
        return points;
    }

    engine::Scene& scene_;
    // Held by reference, so the data has to outlive the builder; BuildCity uses the builder within
    // a single call.
    const CityData& data_;
    CityTerrain terrain_;
    CityBlocks blocks_;
    CityObjects city_;
    Transform* root_ = nullptr;
    std::shared_ptr<engine::Material> cityMaterial_, lampMaterial_;
    // One slot for each kind of surface, filled by SurfaceMaterial on first use.
    std::array<std::shared_ptr<engine::Material>, static_cast<size_t>(CityMeshBuilder::Surface::kCount)>
        surfaceMaterials_;
    // World rectangles, not limited to a block: each block tests its lots, lights and trees
    // against the whole list.
    std::vector<GroundRect> keepClear_;
    // Same order as blocks_.blocks(), blockMeshes_ and city_.zones.
    std::vector<Object*> blockRoots_;
    std::vector<std::unique_ptr<CityMeshBuilder>> blockMeshes_;
    Object* streets_ = nullptr;
    // Exists from BuildStreets until FinishStreets has turned it into scene objects.
    std::unique_ptr<CityMeshBuilder> streetMesh_;
};

}  // namespace

CityObjects BuildCity(engine::Scene& scene, const CityData& data) { return Builder(scene, data).Build(); }

// Problems in the data do not stop the build: the city is made from whatever was loaded, down to
// the fallback ground when there are no streets. The error text is appended, one line for each
// problem, so a caller's earlier text is kept, and a null pointer means the problems are not
// reported.
CityObjects LoadAndBuildCity(engine::Scene& scene, const std::string& contentDir, std::string* errors) {
    ContentProblems problems;
    CityData data = LoadCityData(contentDir, &problems);
    if (errors)
        for (const ContentProblem& p : problems) *errors += p.ToString() + "\n";
    return BuildCity(scene, data);
}

}  // namespace quirandel::content
