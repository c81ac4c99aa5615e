/*
 * Turns a motorcycle's JSON parts file into a PartCatalogue, checks it, and builds its items as
 * scene objects listed on the parts component. LoadPartCatalogue reports bad fields and reads on,
 * so CheckPartCatalogue can judge ids, names, anchors and sizes afterwards. BuildPartCatalogue
 * needs a motorcycle already made by BuildMoto: it first works out the anchors and built parts,
 * then reuses a built part or makes new shapes for each item. The order of PartCategories ties the
 * steps together, since a category's place there is its index in the loaded data and in the part
 * lists.
 */
#include "content/bike/PartCatalogue.h"

#include <algorithm>
#include <map>
#include <set>

#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "bike/TiposOficina.h"
#include "content/catalog/JsonReader.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace quirandel::content {

namespace {

using nlohmann::json;
using Need = JsonReader::Need;

// The part lists of the parts component, indexed like PartCategories().
std::vector<Troca>* ListOf(Modificacoes_Bike& p, size_t category) {
    // The order must match PartCategories() entry for entry, because a category is only a number
    // here and a swapped pair would file items in the wrong list without any error. Place 0 is
    // null because exhausts are Canos kept in parts.canos, not Troca.
    std::vector<Troca>* lists[] = {nullptr,
                                   &p.frentes,
                                   &p.rabetas,
                                   &p.rodasTras,
                                   &p.rodasFrente,
                                   &p.retrovisoresEsquerdo,
                                   &p.retrovisoresDireito,
                                   &p.paralamas,
                                   &p.guidoes,
                                   &p.alcinhas,
                                   &p.baus,
                                   &p.protetores,
                                   &p.suportes,
                                   &p.bancos,
                                   &p.tanques,
                                   &p.laterais,
                                   &p.bacalhaus,
                                   &p.amortecedoresDirecao};
    // A category beyond the table gives null, and BuildPartCatalogue then lists none of its items.
    return category < std::size(lists) ? lists[category] : nullptr;
}

// Category places in the catalogue: 0 exhausts, 1 fronts, 2 tails, 3 rear wheels, 4 front wheels.
constexpr size_t kCanos = 0, kRabetas = 2, kRodasTras = 3, kRodasFrente = 4;

// An unknown name leaves `out` untouched, so the caller keeps the primitive it already had. Names
// must match exactly, capital letter included.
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

// Anything but four numbers under `key` is reported and read as white, so one bad colour does not
// stop the load.
engine::Color ReadColor(JsonReader& r, const json& obj, const std::string& path, const char* key) {
    float c[4];
    // The key is looked for first because operator[] on a const json must not be given an absent
    // key.
    const json* v = obj.is_object() && obj.contains(key) ? &obj[key] : nullptr;
    if (v && JsonReader::Numbers(*v, 4, c)) return {c[0], c[1], c[2], c[3]};
    r.Problem(JsonReader::Join(path, key), "expected a colour [r, g, b, a]");
    return engine::Color::white();
}

// Returns an item even when its fields are bad. It still takes its place in the list, so the
// positions in later problem paths agree with the file.
PartCatalogue::Item ReadItem(JsonReader& r, const json& j, const std::string& p) {
    PartCatalogue::Item item;
    // Positions start at 0, so an item left with id -1 also fails the order check in
    // CheckPartCatalogue.
    item.id = r.Integer(j, p, "id", -1, Need::Required);
    item.name = r.String(j, p, "name", Need::Required);
    item.price = r.Number(j, p, "price", 0.0f, 0.0f, 1e7f, Need::Required);
    item.owned = r.Boolean(j, p, "owned", false);
    item.builtin = r.String(j, p, "builtin");
    item.voice = r.String(j, p, "voice");
    // Shapes are not marked as required, since an item that names a built part can do without
    // them.
    if (const json* shapes = r.Array(j, p, "shapes")) {
        for (size_t k = 0; k < shapes->size(); ++k) {
            const std::string sp = JsonReader::Join(p + "/shapes", k);
            const json& s = (*shapes)[k];
            PartCatalogue::Shape shape;
            // A shape with an unknown name is reported but still added, which keeps the index of
            // the shapes after it.
            if (!ShapeFromName(r.String(s, sp, "shape", Need::Required), shape.shape))
                r.Problem(JsonReader::Join(sp, "shape"), "expected Box, Sphere, Capsule or Cylinder");
            shape.anchor = r.String(s, sp, "anchor", Need::Required);
            shape.at = r.Vector(s, sp, "at", {});
            shape.size = r.Vector(s, sp, "size", {}, Need::Required);
            shape.euler = r.Vector(s, sp, "euler", {});
            shape.color = ReadColor(r, s, sp, "color");
            item.shapes.push_back(shape);
        }
    }
    return item;
}

// Where the anchors of a model lie: under which object and where in its space.
struct Anchor {
    // The offset `at` is measured in this parent's local space, so the two only make sense
    // together.
    engine::Transform* parent = nullptr;
    engine::Vector3 at;
};

// Holds raw pointers into the scene, so it is valid only while those objects live;
// BuildPartCatalogue keeps it for a single call.
struct Places {
    std::map<std::string, Anchor> anchors;
    std::map<std::string, engine::Object*> builtins;
};

// Computes the anchors from the model's settings, and also changes the scene: it creates the two
// mirror pivots and points the parts component at them. Without a Visuals object or a steering
// node, the root stands in.
Places PlacesOf(engine::Scene& s, const MotoObjects& moto, const MotoModel& m, Modificacoes_Bike& parts) {
    Places out;
    engine::Transform& root = moto.root->transform();
    engine::Transform* visuals = root.Find("Visuals");
    engine::Transform* steer =
        moto.controller && moto.controller->steeringWheel ? moto.controller->steeringWheel.get() : &root;
    if (!visuals) visuals = &root;
    const engine::Vector3 c = m.bodyCenter;
    const float fz = m.front.position.z, rz = m.rear.position.z, wheelY = m.rear.position.y, len = fz - rz;
    // Height of the handlebar above the steering node, which BuildSteeringHead places at the front
    // wheel. With the body centre at y 0.7 and the front wheel at y 0.3 this is 0.75, or 1.05 from
    // the root.
    const float headY = c.y + 0.35f - m.front.position.y;
    auto& a = out.anchors;
    // The exhaust, tail, tank, seat and engine anchors repeat the positions in BuildBodywork, so a
    // shape with a zero `at` lands on the built part; change both together. With wheels at z 0.6
    // and -0.6 and the body centre at z 0, the seat anchor lies at z -0.264.
    a["exhaust"] = {visuals, {0.15f, wheelY, c.z - len * 0.2f}};
    a["tail"] = {visuals, {0, c.y + 0.12f, rz + 0.1f}};
    a["tank"] = {visuals, {0, c.y + 0.2f, c.z + len * 0.12f}};
    a["seat"] = {visuals, {0, c.y + 0.16f, c.z - len * 0.22f}};
    a["engine"] = {visuals, {0, wheelY + 0.05f, c.z + 0.05f}};
    a["side"] = {visuals, {0, c.y + 0.05f, c.z - len * 0.1f}};
    a["grab"] = {visuals, {0, c.y + 0.24f, c.z - len * 0.38f}};
    a["rack"] = {visuals, {0, c.y + 0.22f, rz + 0.02f}};
    a["plate"] = {visuals, {0, c.y - 0.02f, rz - 0.18f}};
    // These four hang on the steering node, so their parts turn with the handlebar and their
    // heights count from the front wheel's centre. A wheel radius of 0.3 puts the fender anchor at
    // 0.24.
    a["front"] = {steer, {0, headY - 0.1f, 0.06f}};
    a["handlebar"] = {steer, {0, headY, -0.12f}};
    a["steering"] = {steer, {0, headY - 0.05f, -0.02f}};
    a["fender"] = {steer, {0, m.front.radius * 0.8f, 0}};
    // The mirror pivots turn with the handlebar; the workshop turns them about Y and Z.
    for (auto [name, x] : {std::pair{"leftMirror", -0.2f}, std::pair{"rightMirror", 0.2f}}) {
        engine::Object* pivot = s.CreateObject(std::string("paidosRetrovisores_") + name, steer);
        pivot->transform().SetLocalPosition({x, headY + 0.03f, -0.12f});
        // The pivot is itself the anchor's parent, with no offset, so a mirror becomes its child
        // and turns with it. The sign of x decides which side's reference is set.
        a[name] = {&pivot->transform(), {}};
        (x < 0 ? parts.paidosRetrovisoresEsquerdo : parts.paidosRetrovisoresDireito) =
            engine::Ref<engine::Transform>(&pivot->transform());
    }
    // A part that is not found gets no entry, so looking up its key gives the same result as an
    // unknown name.
    auto built = [&](const char* key, engine::Transform* under, const char* name) {
        if (engine::Transform* t = under->Find(name)) out.builtins[key] = &t->gameObject();
    };
    built("exhaust", visuals, "exhaust");
    built("tail", visuals, "tail");
    built("tank", visuals, "tank");
    built("seat", visuals, "seat");
    built("frame", visuals, "frame");
    built("handlebar", steer, "handlebar");
    // This is the mesh node that the dynamics move, not the object carrying the wheel collider.
    if (moto.controller && moto.controller->meshFrontWheel)
        out.builtins["frontWheel"] = moto.controller->meshFrontWheel.get();
    if (moto.controller && moto.controller->meshRearWheel)
        out.builtins["rearWheel"] = moto.controller->meshRearWheel.get();
    return out;
}

// Makes one object for the item and a child for each shape placed. A positive `wheelDiameter`
// marks a wheel, whose shapes lie around the item's own origin with their anchors ignored. With 0
// the anchor's offset is added, and an unknown anchor leaves `at` as written.
engine::Object* Shapes(engine::Scene& s, const std::string& name, engine::Transform* parent,
                       const std::vector<PartCatalogue::Shape>& shapes, const Places& places,
                       float wheelDiameter) {
    engine::Object* item = s.CreateObject(name, parent);
    for (const PartCatalogue::Shape& sh : shapes) {
        engine::Vector3 at = sh.at, size = sh.size;
        // On a wheel of diameter 0.6, a size of 0.5 becomes 0.3 while 0.1 stays 0.1. The offset
        // `at` is not scaled.
        if (wheelDiameter > 0.0f) {
            // On a wheel, sizes of 0.3 and more are fractions of the wheel's diameter.
            for (float* v : {&size.x, &size.y, &size.z})
                if (*v >= 0.3f) *v *= wheelDiameter;
        } else if (auto it = places.anchors.find(sh.anchor); it != places.anchors.end()) {
            // Shapes hang on their anchor; the item itself sits at the anchor's parent.
            at = it->second.at + sh.at;
            // The item has a single parent, so a shape whose anchor hangs elsewhere is left out.
            // Seat and tail can share an item, as both hang on Visuals; seat and handlebar cannot.
            if (it->second.parent != parent) continue;
        }
        engine::Object* o = s.CreateObject("malha", &item->transform());
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalRotation(engine::Quaternion::Euler(sh.euler));
        // Only these two primitives have their height halved: a cylinder of size y 0.4 gets scale
        // y 0.2, while a box keeps 0.4.
        if (sh.shape == engine::PrimitiveType::Capsule || sh.shape == engine::PrimitiveType::Cylinder)
            size.y *= 0.5f;
        o->transform().SetLocalScale(size);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Primitive(sh.shape);
        r->SetSharedMaterial(engine::Material::Create(name, sh.color));
    }
    return item;
}

// The object under which an item's shapes go: the parent of the anchor its first shape names.
engine::Transform* ItemParent(const PartCatalogue::Item& item, const Places& places,
                              engine::Transform& fallback) {
    // With no shapes, or a first anchor that is unknown, the item goes under the fallback.
    if (item.shapes.empty()) return &fallback;
    auto it = places.anchors.find(item.shapes.front().anchor);
    return it != places.anchors.end() ? it->second.parent : &fallback;
}

}  // namespace

// The order is relied on by ListOf, by the kCanos to kRodasFrente constants and by
// PartCatalogue::categories, so a new category must be added at the same place in each.
const std::vector<std::string>& PartCategories() {
    static const std::vector<std::string> k = {TiposOficina::TipoCano,
                                               TiposOficina::TipoFrente,
                                               TiposOficina::TipoRabeta,
                                               TiposOficina::TipoRodaTras,
                                               TiposOficina::TipoRodaFrente,
                                               TiposOficina::TipoRetrovisorEsquerdo,
                                               TiposOficina::TipoRetrovisorDireito,
                                               TiposOficina::TipoParalama,
                                               TiposOficina::TipoGuidao,
                                               TiposOficina::TipoAlcinha,
                                               TiposOficina::TipoBau,
                                               TiposOficina::TipoProtetor,
                                               TiposOficina::TipoSuporte,
                                               TiposOficina::TipoBancos,
                                               TiposOficina::TipoTanques,
                                               TiposOficina::TipoLateral,
                                               TiposOficina::TipoBacalhau,
                                               TiposOficina::TipoAmortecedorDirecao};
    return k;
}

// The names a shape may use. All but "wheel" are positions set up in PlacesOf; wheel items are
// placed without looking up an anchor.
const std::vector<std::string>& PartAnchors() {
    static const std::vector<std::string> k = {
        "exhaust", "tail",  "tank",      "seat",     "engine", "side",       "grab",        "rack",
        "plate",   "front", "handlebar", "steering", "fender", "leftMirror", "rightMirror", "wheel"};
    return k;
}

// These must match the keys that PlacesOf fills in, or a name could pass the check and find no
// object.
const std::vector<std::string>& BuiltinParts() {
    static const std::vector<std::string> k = {"exhaust", "tail",      "tank",       "seat",
                                               "frame",   "handlebar", "frontWheel", "rearWheel"};
    return k;
}

// The path is relative to the content folder and also serves as the file name in problem reports.
std::string PartCatalogueFile(Save::Motos m) { return std::string("catalogues/") + MotoName(m) + ".json"; }

// Returns false only when the document cannot be loaded, and `out` is then untouched. Bad fields
// still give true, so a caller that needs a faultless catalogue must look at `problems` as well.
bool LoadPartCatalogue(const std::string& contentDir, Save::Motos m, PartCatalogue& out,
                       ContentProblems& problems) {
    const std::string file = PartCatalogueFile(m);
    JsonReader r(file, &problems);
    json doc;
    if (!r.Load(contentDir + "/" + file, doc)) return false;
    out = PartCatalogue{};
    out.moto = m;
    if (r.String(doc, "", "Moto", Need::Required) != MotoName(m))
        r.Problem("/Moto", std::string("expected ") + MotoName(m));
    // Every category gets its list up front, so the indexes hold even when the file leaves some
    // out or orders them differently.
    out.categories.assign(PartCategories().size(), {});
    if (const json* cats = r.Object(doc, "", "categories", Need::Required)) {
        for (auto& [key, items] : cats->items()) {
            const std::string p = "/categories/" + key;
            auto it = std::find(PartCategories().begin(), PartCategories().end(), key);
            if (it == PartCategories().end()) {
                r.Problem(p, "is not a part category");
                continue;
            }
            if (!items.is_array()) {
                r.Problem(p, "expected an array of items");
                continue;
            }
            // The index comes from the name's place in PartCategories(), not from its place in the
            // file.
            auto& list = out.categories[static_cast<size_t>(it - PartCategories().begin())];
            for (size_t i = 0; i < items.size(); ++i)
                list.push_back(ReadItem(r, items[i], JsonReader::Join(p, i)));
        }
        for (const std::string& name : PartCategories())
            if (!cats->contains(name))
                r.Problem("/categories", "has no category \"" + name + "\" (an empty list is allowed)");
    }
    if (const json* paint = r.Array(doc, "", "paint", Need::Required)) {
        for (size_t i = 0; i < paint->size(); ++i) {
            const std::string p = JsonReader::Join("/paint", i);
            const json& j = (*paint)[i];
            PartCatalogue::Paint pa;
            pa.name = r.String(j, p, "name", Need::Required);
            pa.price = r.Number(j, p, "price", 0.0f, 0.0f, 1e7f, Need::Required);
            pa.color = ReadColor(r, j, p, "color");
            pa.builtin = r.String(j, p, "builtin", Need::Required);
            out.paint.push_back(pa);
        }
    }
    return true;
}

// Works on the loaded data alone, without a scene, and adds every problem it finds instead of
// stopping at the first.
void CheckPartCatalogue(const PartCatalogue& c, ContentProblems& problems) {
    const std::string file = PartCatalogueFile(c.moto);
    auto known = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    // Bounded by both sizes, so a catalogue with fewer or more categories than the table is not
    // read past its end.
    for (size_t k = 0; k < c.categories.size() && k < PartCategories().size(); ++k) {
        const std::string base = "/categories/" + PartCategories()[k];
        std::set<std::string> names;
        const auto& items = c.categories[k];
        for (size_t i = 0; i < items.size(); ++i) {
            const PartCatalogue::Item& it = items[i];
            const std::string p = JsonReader::Join(base, i);
            // The third item, at i = 2, must have id 2. Inserting an item in the middle would
            // shift the ones after it and so change what a saved id means.
            if (it.id != static_cast<int>(i))
                problems.push_back({file, p + "/id",
                                    "ids follow the save order: expected " + std::to_string(i) + ", found " +
                                        std::to_string(it.id) + " (items are only appended)"});
            // Empty names are not put in the set, so two of them are reported as missing names and
            // not as duplicates.
            if (it.name.empty()) problems.push_back({file, p + "/name", "an item needs a name"});
            else if (!names.insert(it.name).second)
                problems.push_back({file, p + "/name", "\"" + it.name + "\" is used twice in this category"});
            if (it.builtin.empty() && it.shapes.empty())
                problems.push_back({file, p, "an item needs shapes or a built part to be seen"});
            if (!it.builtin.empty() && !known(BuiltinParts(), it.builtin))
                problems.push_back({file, p + "/builtin", "no built part \"" + it.builtin + "\""});
            for (size_t s = 0; s < it.shapes.size(); ++s) {
                const PartCatalogue::Shape& sh = it.shapes[s];
                const std::string sp = JsonReader::Join(p + "/shapes", s);
                if (!known(PartAnchors(), sh.anchor))
                    problems.push_back({file, sp + "/anchor", "no anchor \"" + sh.anchor + "\""});
                // Written as a negated test so that a NaN size is reported too.
                if (!(sh.size.x > 0 && sh.size.y > 0 && sh.size.z > 0))
                    problems.push_back({file, sp + "/size", "sizes must be above zero"});
            }
        }
    }
    if (c.categories.size() > kRabetas && c.categories[kRabetas].size() < 2)
        problems.push_back({file, "/categories/Rabetas", "needs a tail to wear and the broken tail last"});
    std::set<std::string> paintNames;
    for (size_t i = 0; i < c.paint.size(); ++i) {
        const std::string p = JsonReader::Join("/paint", i);
        if (!paintNames.insert(c.paint[i].name).second)
            problems.push_back({file, p + "/name", "\"" + c.paint[i].name + "\" is used twice"});
        // Paint takes the MeshRenderer of the built object itself, while a wheel entry is a bare
        // node whose tyre, rim and spoke carry the renderers. Both wheel names contain "Wheel", so
        // the search rules them out.
        if (!known(BuiltinParts(), c.paint[i].builtin) ||
            c.paint[i].builtin.find("Wheel") != std::string::npos)
            problems.push_back({file, p + "/builtin", "paint goes on a built body part"});
    }
}

ContentProblems CheckPartCatalogues(const std::string& contentDir) {
    ContentProblems problems;
    for (int i = 0; i < Save::kMotoCount; ++i) {
        PartCatalogue c;
        // A file that cannot be loaded is not checked further, and the loop goes on to the next
        // model.
        if (LoadPartCatalogue(contentDir, static_cast<Save::Motos>(i), c, problems))
            CheckPartCatalogue(c, problems);
    }
    return problems;
}

// Adds to the part lists in catalogue order, which GiveExhaustVoices relies on for the exhausts.
// Only canos is emptied first, so an id equals its position in the other lists only if they start
// empty.
void BuildPartCatalogue(engine::Scene& s, const MotoObjects& moto, const MotoModel& model,
                        const PartCatalogue& c, Modificacoes_Bike& parts) {
    if (!moto.root) return;
    Places places = PlacesOf(s, moto, model, parts);
    engine::Transform& root = moto.root->transform();
    auto builtin = [&](const std::string& name) -> engine::Object* {
        auto it = places.builtins.find(name);
        return it == places.builtins.end() ? nullptr : it->second;
    };
    // Until their voices are given (GiveExhaustVoices), the exhausts sound like the built one.
    const Canos sound = parts.canos.empty() ? Canos{} : parts.canos.front();
    // The first exhaust was copied by value above, because clearing the list destroys the
    // original.
    parts.canos.clear();
    for (size_t k = 0; k < c.categories.size(); ++k) {
        for (const PartCatalogue::Item& item : c.categories[k]) {
            // A built part wins over the item's shapes and keeps its active state, whereas objects
            // made below start inactive.
            engine::Object* o = builtin(item.builtin);
            if (!o && (k == kRodasFrente || k == kRodasTras)) {
                // A spare wheel waits under the motorcycle where the built one turns.
                engine::Object* wheel = builtin(k == kRodasFrente ? "frontWheel" : "rearWheel");
                const engine::WheelCollider* coll = k == kRodasFrente ? moto.frontWheel : moto.rearWheel;
                // The 0.6 used without a collider also keeps the diameter positive, so Shapes
                // still treats the item as a wheel.
                const float d = coll ? coll->radius * 2.0f : 0.6f;
                o = Shapes(s, item.name, &root, item.shapes, places, d);
                // The pose is copied once in world space, as the spare hangs on the root and not
                // on the wheel's own node.
                if (wheel)
                    o->transform().SetPositionAndRotation(wheel->transform().position(),
                                                          wheel->transform().rotation());
                o->SetActive(false);
            } else if (!o) {
                o = Shapes(s, item.name, ItemParent(item, places, root), item.shapes, places, 0.0f);
                o->SetActive(false);
            }
            if (k == kCanos) {
                // Starting from the copy carries over the sound; the four fields set next are the
                // item's own.
                Canos cano = sound;
                cano.nomedoCano = item.name;
                cano.canoObject = engine::Ref<engine::Object>(o);
                cano.comprado = item.owned;
                cano.valor = item.price;
                parts.canos.push_back(cano);
            } else if (std::vector<Troca>* list = ListOf(parts, k)) {
                list->push_back(Troca{item.name, engine::Ref<engine::Object>(o), item.owned, item.price});
            }
        }
    }
    for (const PartCatalogue::Paint& p : c.paint) {
        engine::Object* o = builtin(p.builtin);
        // A paint whose part this motorcycle lacks gets no entry, so later paints move up a place
        // in pinturas.
        if (!o) continue;
        auto* r = o->GetComponent<engine::MeshRenderer>();
        parts.pinturas.push_back(Pintura{p.name, engine::Ref<engine::MeshRenderer>(r),
                                         engine::Ref<engine::Object>(o), p.price, p.color});
    }
}

}  // namespace quirandel::content
