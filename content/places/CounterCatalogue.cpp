/*
 * Turns the counters' JSON into a CounterCatalogue and judges it in two separate steps. Loading
 * fills the structure field by field; checking walks the finished structure and appends to the
 * same problem list, so it has to come second. The result of loading only tells whether the
 * document could be read, so a true return can still come with problems in the list.
 */
#include "content/places/CounterCatalogue.h"

#include <set>

#include "content/catalog/JsonReader.h"

namespace quirandel::content {

namespace {

using nlohmann::json;
using Need = JsonReader::Need;

constexpr float kMostMoney = 1.0e7f;    // no counter asks more than this
constexpr float kMostPoints = 1000.0f;  // a vital is 100 when full
constexpr float kMostUnits = 100.0f;

// An entry with bad fields is still kept, so a position in the result equals its position in the
// JSON array. CheckItems relies on that for its paths and for the id test. A key that is missing
// or not an array gives an empty list.
std::vector<CounterItem> ReadItems(JsonReader& r, const json& doc, const char* key) {
    std::vector<CounterItem> out;
    const json* list = r.Array(doc, "", key, Need::Required);
    if (!list || !list->is_array()) return out;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string p = JsonReader::Join(std::string("/") + key, i);
        const json& j = (*list)[i];
        CounterItem item;
        item.id = r.Integer(j, p, "id", -1, Need::Required);
        item.nome = r.String(j, p, "nome", Need::Required);
        item.TipoDoItem = r.String(j, p, "TipoDoItem", Need::Required);
        item.QuantoRepor = r.Number(j, p, "QuantoRepor", 0.0f, 0.0f, kMostPoints, Need::Required);
        item.QuantoCobrar = r.Number(j, p, "QuantoCobrar", 0.0f, 0.0f, kMostMoney, Need::Required);
        // The one item field read without Need::Required: an item that leaves it out is sold as a
        // single unit.
        item.Quantidade = r.Number(j, p, "Quantidade", 1.0f, 0.0f, kMostUnits);
        out.push_back(std::move(item));
    }
    return out;
}

// The set of names lives for one call, so the same name may appear at both counters but not twice
// at one.
void CheckItems(const std::vector<CounterItem>& items, const std::string& key, ContentProblems& problems) {
    static const std::set<std::string> kTypes = {"Comida", "Bebida", "Vida", "Energia"};
    std::set<std::string> names;
    for (size_t i = 0; i < items.size(); ++i) {
        const CounterItem& it = items[i];
        const std::string p = "/" + key + "/" + std::to_string(i);
        auto problem = [&](const std::string& field, const std::string& why) {
            problems.push_back({CounterCatalogue::kFile, p + field, why});
        };
        // The third item must have id 2. The struct's default of -1 matches no position, so an
        // item left without an id is reported here too.
        if (it.id != static_cast<int>(i))
            problem("/id", "ids follow the catalogue order: expected " + std::to_string(i) + ", found " +
                               std::to_string(it.id) + " (items are only appended)");
        // An empty name never enters the set, so two unnamed items are reported as unnamed, not as
        // duplicates.
        if (it.nome.empty()) problem("/nome", "an item needs a name");
        else if (!names.insert(it.nome).second) problem("/nome", "\"" + it.nome + "\" is used twice");
        if (!kTypes.count(it.TipoDoItem))
            problem("/TipoDoItem", "\"" + it.TipoDoItem + "\" is none of Comida, Bebida, Vida, Energia");
        // The reader's range starts at 0 and lets zero through, so it is ruled out here. A price
        // of zero is accepted.
        if (it.QuantoRepor <= 0.0f) problem("/QuantoRepor", "an item restores more than 0 points");
        if (it.Quantidade <= 0.0f) problem("/Quantidade", "a purchase gives more than 0 units");
    }
}

}  // namespace

bool CounterCatalogue::Load(const std::string& contentDir, CounterCatalogue& out, ContentProblems& problems) {
    JsonReader r(kFile, &problems);
    json doc;
    if (!r.Load(contentDir + "/" + kFile, doc)) return false;
    // Reset only after the file was read: a failed load leaves the caller's catalogue untouched,
    // while a good one keeps no old items and falls back to the struct's defaults when "posto" is
    // absent.
    out = CounterCatalogue{};
    if (const json* posto = r.Object(doc, "", "posto", Need::Required)) {
        out.precoPorLitro =
            r.Number(*posto, "/posto", "precoPorLitro", out.precoPorLitro, 0.0f, 1000.0f, Need::Required);
        out.tanque = r.Number(*posto, "/posto", "tanque", out.tanque, 0.0f, 1000.0f, Need::Required);
    }
    out.barraquinhaDeLanche = ReadItems(r, doc, "barraquinhaDeLanche");
    out.hospital = ReadItems(r, doc, "hospital");
    return true;
}

void CounterCatalogue::Check(const CounterCatalogue& c, ContentProblems& problems) {
    if (c.precoPorLitro <= 0.0f) problems.push_back({kFile, "/posto/precoPorLitro", "must be above 0"});
    // The pump counts a tank within a litre of full as full.
    if (c.tanque <= 1.0f) problems.push_back({kFile, "/posto/tanque", "must be above 1 litre"});
    CheckItems(c.barraquinhaDeLanche, "barraquinhaDeLanche", problems);
    CheckItems(c.hospital, "hospital", problems);
}

// The summary counts the items of both counters, whether or not they have problems: 6 and 4 give
// "10 counter items". An unreadable file gives an empty string, with the reason left to the
// problem list.
std::string CounterCatalogue::CheckAll(const std::string& contentDir, ContentProblems& problems) {
    CounterCatalogue c;
    if (!Load(contentDir, c, problems)) return "";
    Check(c, problems);
    return std::to_string(c.barraquinhaDeLanche.size() + c.hospital.size()) + " counter items";
}

}  // namespace quirandel::content
