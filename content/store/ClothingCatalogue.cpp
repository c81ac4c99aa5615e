/*
 * Reads the four clothing lists from JSON, checks them, and copies them into the store's records.
 * One table pairs each file with the catalogue list it fills, so loading and checking walk the
 * same four entries. Loading keeps what it can read and adds each fault to the caller's problem
 * list instead of stopping, and checking then judges the lists as loaded, so it has to run second.
 * Filling the store repeats none of these checks.
 */
#include "content/store/ClothingCatalogue.h"

#include <cmath>
#include <set>

#include "content/catalog/JsonReader.h"
#include "economy/LojaDeRoupa.h"

namespace quirandel::content {

namespace {

using nlohmann::json;
using Need = JsonReader::Need;

// The pointer to member names a list without naming a catalogue: the loader applies it to the
// object it is building, the check to the one it is given. `helmets` switches on the shape and
// visor fields.
struct File {
    const char* name;  // under roupas/
    std::vector<ClothingCatalogue::Item> ClothingCatalogue::*list;
    bool helmets;
};
const File kFiles[] = {
    {"camisas.json", &ClothingCatalogue::camisas, false},
    {"shorts.json", &ClothingCatalogue::shorts, false},
    {"sapatos.json", &ClothingCatalogue::sapatos, false},
    {"capacetes.json", &ClothingCatalogue::capacetes, true},
};

// Relative to the content directory, such as "roupas/camisas.json". It serves both to open the
// file and to name it in problems.
std::string FileName(const File& f) { return std::string(ClothingCatalogue::kFolder) + f.name; }

// A missing key is a problem only when the colour is required, but a malformed one is reported
// even when it is optional. Both fall back to white, so the caller gets a usable colour either
// way.
engine::Color ColorOf(JsonReader& r, const json& item, const std::string& path, const char* key, Need need) {
    const auto it = item.find(key);
    if (it == item.end()) {
        if (need == Need::Required) r.Problem(JsonReader::Join(path, key), "is missing");
        return engine::Color::white();
    }
    // Alpha starts at 1 because a three-part colour doesn't supply it: [0.2, 0.4, 0.6] comes back
    // opaque.
    float c[4] = {0, 0, 0, 1};
    if (JsonReader::Numbers(*it, 4, c) || JsonReader::Numbers(*it, 3, c)) return {c[0], c[1], c[2], c[3]};
    r.Problem(JsonReader::Join(path, key), "expected a colour [r, g, b] or [r, g, b, a]");
    return engine::Color::white();
}

ClothingCatalogue::Item ReadItem(JsonReader& r, const json& j, const std::string& path, bool helmet) {
    ClothingCatalogue::Item item;
    // The fallback -1 can't equal a list position, so an id left at it also fails the position
    // check.
    item.id = r.Integer(j, path, "id", -1, Need::Required);
    item.nome = r.String(j, path, "nome", Need::Required);
    item.valor = r.Number(j, path, "valor", 0.0f, Need::Required);
    item.comprado = r.Boolean(j, path, "comprado", false);
    item.cor = ColorOf(r, j, path, "cor", Need::Required);
    if (helmet) {
        item.forma = r.String(j, path, "forma", Need::Required);
        item.viseira = ColorOf(r, j, path, "viseira", Need::Optional);
        // Replaces the white that ColorOf gives for an absent key with a near-black visor. A visor
        // that is present but malformed stays white.
        if (!j.contains("viseira")) item.viseira = {0.06f, 0.07f, 0.09f, 1.0f};
    }
    return item;
}

bool InUnit(engine::Color c) {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    for (float v : {c.r, c.g, c.b, c.a})
        if (!(v >= 0.0f && v <= 1.0f)) return false;
    return true;
}

void CheckList(const File& f, const std::vector<ClothingCatalogue::Item>& items, ContentProblems& problems) {
    const std::string file = FileName(f);
    auto problem = [&](size_t i, const std::string& sub, const std::string& what) {
        problems.push_back({file, JsonReader::Join("/itens", i) + sub, what});
    };
    // A file that could not be loaded also arrives here as an empty list, so it gets this problem
    // besides the one from loading.
    if (items.empty()) problems.push_back({file, "/itens", "the category needs at least one item"});
    std::set<std::string> names;
    for (size_t i = 0; i < items.size(); ++i) {
        const ClothingCatalogue::Item& it = items[i];
        // The position is the one in the loaded list. If the loader skipped a non-object entry 1,
        // the item with id 2 sits at position 1 and is reported as well.
        if (it.id != static_cast<int>(i))
            problem(i, "/id",
                    "is " + std::to_string(it.id) + ", must be " + std::to_string(i) +
                        ": ids are positions, and items are only appended (the saves follow this order)");
        // Empty names never enter the set, so two blank ones are reported as empty and not as
        // duplicates.
        if (it.nome.empty()) problem(i, "/nome", "must not be empty");
        else if (!names.insert(it.nome).second) problem(i, "/nome", "\"" + it.nome + "\" is listed twice");
        // The finite test is needed because NaN < 0 is false and would pass the second test.
        if (!std::isfinite(it.valor) || it.valor < 0.0f) problem(i, "/valor", "must be a price of 0 or more");
        if (!InUnit(it.cor)) problem(i, "/cor", "every part of a colour lies within 0..1");
        if (f.helmets) {
            bool known = false;
            for (const char* s : ClothingCatalogue::kShapes) known = known || it.forma == s;
            if (!known) problem(i, "/forma", "expected \"Fechado\" or \"Aberto\"");
            if (!InUnit(it.viseira)) problem(i, "/viseira", "every part of a colour lies within 0..1");
        }
    }
    // Helmets are exempt, as a new rider need not own one.
    if (!f.helmets && !items.empty() && !items[0].comprado)
        problem(0, "/comprado", "item 0 is what a new rider wears: it must be owned");
}

// Works for each record type that has these field names. The colour lands in `texture`; a helmet's
// shape and visor colour are not copied, so building the models needs the catalogue itself.
template <class Record>
void Fill(const std::vector<ClothingCatalogue::Item>& from, std::vector<Record>& to) {
    to.clear();
    for (const ClothingCatalogue::Item& i : from) {
        Record r;
        r.nome = i.nome;
        r.id = i.id;
        r.valor = i.valor;
        r.comprado = i.comprado;
        r.texture = i.cor;
        to.push_back(std::move(r));
    }
}

}  // namespace

ClothingCatalogue ClothingCatalogue::Load(const std::string& contentDir, ContentProblems& problems) {
    ClothingCatalogue out;
    for (const File& f : kFiles) {
        JsonReader r(FileName(f), &problems);
        json doc;
        // A failure skips this file only; the remaining ones are still read.
        if (!r.Load(contentDir + "/" + FileName(f), doc)) continue;
        const json* items = r.Array(doc, "", "itens", Need::Required);
        if (!items) continue;
        for (size_t i = 0; i < items->size(); ++i) {
            const std::string path = JsonReader::Join("/itens", i);
            if (!(*items)[i].is_object()) {
                r.Problem(path, "expected an object");
                continue;
            }
            (out.*f.list).push_back(ReadItem(r, (*items)[i], path, f.helmets));
        }
    }
    return out;
}

void ClothingCatalogue::Check(const ClothingCatalogue& c, ContentProblems& problems) {
    for (const File& f : kFiles) CheckList(f, c.*f.list, problems);
}

std::string ClothingCatalogue::CheckAll(const std::string& contentDir, ContentProblems& problems) {
    ClothingCatalogue c = Load(contentDir, problems);
    Check(c, problems);
    // Counts the items loaded, including those with problems.
    return std::to_string(c.camisas.size() + c.shorts.size() + c.sapatos.size()) + " clothes, " +
           std::to_string(c.capacetes.size()) + " helmets";
}

void ClothingCatalogue::FillStore(LojaDeRoupa& loja) const {
    Fill(camisas, loja.camisas);
    Fill(shorts, loja.shorts);
    Fill(sapatos, loja.sapatos);
    Fill(capacetes, loja.capacetes);
}

}  // namespace quirandel::content
