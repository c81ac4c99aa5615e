#include "save/SaveJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Save {

namespace {

using Json = nlohmann::ordered_json;

// The same field list serves the writer (const records) and the reader.
template <class T, class U>
concept Is = std::same_as<std::remove_const_t<T>, U>;

// Each record lists its fields once, in their order; writing and reading both walk this list.
template <class V, Is<DadosGame> R>
void Fields(V& v, R& r) {
    v("DiaAtual", r.DiaAtual);
    v("MesAtual", r.MesAtual);
    v("AnoAtual", r.AnoAtual);
    v("HoraAtual", r.HoraAtual);
    v("MinutosAtual", r.MinutosAtual);
    v("Qualidade", r.Qualidade);
    v("ControlesMode", r.ControlesMode);
    v("MapaPosition", r.MapaPosition);
    v("MapaRotation", r.MapaRotation);
    v("sensibilidade", r.sensibilidade);
}

template <class V, Is<DadosPlayer> R>
void Fields(V& v, R& r) {
    v("NomeJogador", r.NomeJogador);
    v("Nivel", r.Nivel);
    v("Exp", r.Exp);
    v("ExpNECESSARIO", r.ExpNECESSARIO);
    v("IdCasa", r.IdCasa);
    v("IdPersonagem", r.IdPersonagem);
    v("IdDefault", r.IdDefault);
    v("IdDaMoto", r.IdDaMoto);
    v("QuantidadeEntregas", r.QuantidadeEntregas);
    v("PlayerPosition", r.PlayerPosition);
    v("PlayerRotation", r.PlayerRotation);
    v("VidaPlayer", r.VidaPlayer);
    v("EnergiaPlayer", r.EnergiaPlayer);
    v("FomePlayer", r.FomePlayer);
    v("SedePlayer", r.SedePlayer);
    v("SaveCamisas", r.SaveCamisas);
    v("IdCamisa", r.IdCamisa);
    v("SaveShorts", r.SaveShorts);
    v("IdShort", r.IdShort);
    v("SaveSapatos", r.SaveSapatos);
    v("IdSapato", r.IdSapato);
    v("SaveCapacetes", r.SaveCapacetes);
    v("IdCapacete", r.IdCapacete);
    v("VombroCoin", r.VombroCoin);
    v("Emprestimo", r.Emprestimo);
    v("MotosCompradas", r.MotosCompradas);
}

template <class V, Is<DadosMoto> R>
void Fields(V& v, R& r) {
    v("primeiraVezDaMoto", r.primeiraVezDaMoto);
    v("canos", r.canos);
    v("currentCanos", r.currentCanos);
    v("frentes", r.frentes);
    v("currentFrentes", r.currentFrentes);
    v("RodaFrente", r.RodaFrente);
    v("currentRodaFrentes", r.currentRodaFrentes);
    v("RodaTras", r.RodaTras);
    v("currentRodaTras", r.currentRodaTras);
    v("Rabetas", r.Rabetas);
    v("currentRabeta", r.currentRabeta);
    v("Paralamas", r.Paralamas);
    v("currentParalama", r.currentParalama);
    v("Guidons", r.Guidons);
    v("currentGuidon", r.currentGuidon);
    v("Alcinhas", r.Alcinhas);
    v("currentAlcinha", r.currentAlcinha);
    v("Bau", r.Bau);
    v("currentBau", r.currentBau);
    v("Protetor", r.Protetor);
    v("currentProtetor", r.currentProtetor);
    v("Suporte", r.Suporte);
    v("currentSuporte", r.currentSuporte);
    v("RetrovisorEsquerdo", r.RetrovisorEsquerdo);
    v("currentRetrovisorEsquerdo", r.currentRetrovisorEsquerdo);
    v("RetrovisorDireito", r.RetrovisorDireito);
    v("currentRetrovisorDireito", r.currentRetrovisorDireito);
    v("Banco", r.Banco);
    v("currentBanco", r.currentBanco);
    v("Tanque", r.Tanque);
    v("currentTanque", r.currentTanque);
    v("Lateral", r.Lateral);
    v("currentLateral", r.currentLateral);
    v("Bacalhau", r.Bacalhau);
    v("currentBacalhau", r.currentBacalhau);
    v("AmortecedorDirecao", r.AmortecedorDirecao);
    v("currentAmortecedorDirecao", r.currentAmortecedorDirecao);
    v("Pintura", r.Pintura);
    v("position", r.position);
    v("rotation", r.rotation);
    v("gasolina", r.gasolina);
    v("rotacao_Y_retrovisorEsquerdo", r.rotacao_Y_retrovisorEsquerdo);
    v("rotacao_Z_retrovisorEsquerdo", r.rotacao_Z_retrovisorEsquerdo);
    v("rotacao_Y_retrovisorDireito", r.rotacao_Y_retrovisorDireito);
    v("rotacao_Z_retrovisorDireito", r.rotacao_Z_retrovisorDireito);
    v("vidaRabeta", r.vidaRabeta);
}

template <class V, Is<DadosSave> R>
void Fields(V& v, R& r) {
    v("dadosGame", r.dadosGame);
    v("dadosPlayer", r.dadosPlayer);
    v("dadosMobilete", r.dadosMobilete);
    v("dadosFan125", r.dadosFan125);
    v("dadosStart", r.dadosStart);
    v("dadosPan160", r.dadosPan160);
    v("dadosTifan2016", r.dadosTifan2016);
    v("dadosTifan2018", r.dadosTifan2018);
    v("dadosTifan2019", r.dadosTifan2019);
    v("dadosTifan2020", r.dadosTifan2020);
    v("dadosHornet2010", r.dadosHornet2010);
    v("dadosHornet2014", r.dadosHornet2014);
}

template <class V, Is<engine::Vector3> R>
void Fields(V& v, R& r) {
    v("x", r.x);
    v("y", r.y);
    v("z", r.z);
}

template <class V, Is<engine::Quaternion> R>
void Fields(V& v, R& r) {
    v("x", r.x);
    v("y", r.y);
    v("z", r.z);
    v("w", r.w);
}

template <class V, Is<engine::Color> R>
void Fields(V& v, R& r) {
    v("r", r.r);
    v("g", r.g);
    v("b", r.b);
    v("a", r.a);
}

// The double whose shortest text is the float's shortest text, so 0.1f is written "0.1".
// Should that double not come back to the same float, the float's exact value is written.
double ShortestDouble(float f) {
    if (!std::isfinite(f)) return static_cast<double>(f);
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, f);
    if (ec != std::errc()) return static_cast<double>(f);
    *end = '\0';
    double d = std::strtod(text, nullptr);
    return static_cast<float>(d) == f ? d : static_cast<double>(f);
}

struct Writer {
    Json* out;

    void operator()(const char* name, int value) { (*out)[name] = value; }
    void operator()(const char* name, bool value) { (*out)[name] = value; }
    // Not a JSON number: written as null, which the reader takes as absent (the default).
    void operator()(const char* name, float value) {
        (*out)[name] = std::isfinite(value) ? Json(ShortestDouble(value)) : Json(nullptr);
    }
    void operator()(const char* name, const std::string& value) { (*out)[name] = value; }
    void operator()(const char* name, const std::vector<bool>& value) {
        Json list = Json::array();
        for (bool b : value) list.push_back(b);
        (*out)[name] = std::move(list);
    }
    void operator()(const char* name, const std::vector<engine::Color>& value) {
        Json list = Json::array();
        for (const engine::Color& c : value) list.push_back(Object(c));
        (*out)[name] = std::move(list);
    }
    template <class R>
    void operator()(const char* name, const R& record) {
        (*out)[name] = Object(record);
    }
    template <class R>
    static Json Object(const R& record) {
        Json obj = Json::object();
        Writer w{&obj};
        Fields(w, record);
        return obj;
    }
};

// The reader's tree: members in a sorted map, so finding one costs log n however many members
// a hostile text holds (an insertion-ordered object looks members up one by one). The written
// order is the writer's business; reading needs none.
using ReadJson = nlohmann::json;

// The largest double that still rounds to a finite float: halfway between the largest float and
// 2^128. The writer's shortest text of the largest float ("3.4028235e+38") lies above that float.
constexpr double kFloatRoundingLimit = 0x1.ffffffp127;

// Reads what is there and of the right kind; everything else keeps the value it has, and is
// named in `ignored` ("/path: why") when the caller asks.
struct Reader {
    const ReadJson* in;
    std::string path;
    std::vector<std::string>* ignored;
    std::vector<std::string_view> seen{};

    const ReadJson* Member(const char* name) {
        seen.emplace_back(name);
        auto it = in->find(name);
        return it == in->end() ? nullptr : &*it;
    }
    void Ignore(const char* name, std::string why) {
        if (ignored) ignored->push_back(path + "/" + name + ": " + std::move(why));
    }
    static std::string Kind(const ReadJson& m) {
        if (m.is_null()) return "null";
        if (m.is_number()) return "a number";
        if (m.is_string()) return "a text";
        if (m.is_boolean()) return "true or false";
        if (m.is_array()) return "a list";
        return "an object";
    }
    void WrongKind(const char* name, const ReadJson& m, const char* expected) {
        Ignore(name, Kind(m) + " where " + expected + " belongs; kept the default");
    }

    void operator()(const char* name, int& value) {
        const ReadJson* m = Member(name);
        if (!m) return;
        if (!m->is_number()) return WrongKind(name, *m, "a whole number");
        if (m->is_number_unsigned()) {
            auto u = m->get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) value = static_cast<int>(u);
            else Ignore(name, m->dump() + " is beyond the range of a whole number; kept the default");
            return;
        }
        if (m->is_number_integer()) {
            auto i = m->get<int64_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                value = static_cast<int>(i);
            else Ignore(name, m->dump() + " is beyond the range of a whole number; kept the default");
            return;
        }
        double d = m->get<double>();
        double whole = std::trunc(d);
        if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) {
            return Ignore(name, m->dump() + " is beyond the range of a whole number; kept the default");
        }
        value = static_cast<int>(whole);
        if (whole != d) Ignore(name, m->dump() + " is not a whole number; took " + std::to_string(value));
    }
    void operator()(const char* name, float& value) {
        const ReadJson* m = Member(name);
        if (!m) return;
        if (!m->is_number()) return WrongKind(name, *m, "a number");
        double d = m->get<double>();
        // Beyond the float range the number is no float at all; keep what we have.
        if (!(std::abs(d) < kFloatRoundingLimit)) {
            return Ignore(name, m->dump() + " is beyond the range of a float; kept the default");
        }
        value = static_cast<float>(d);
    }
    void operator()(const char* name, bool& value) {
        const ReadJson* m = Member(name);
        if (!m) return;
        if (!m->is_boolean()) return WrongKind(name, *m, "true or false");
        value = m->get<bool>();
    }
    void operator()(const char* name, std::string& value) {
        const ReadJson* m = Member(name);
        if (!m) return;
        if (!m->is_string()) return WrongKind(name, *m, "a text");
        value = m->get<std::string>();
    }
    // A list with an entry of the wrong kind is not that list: taking the rest would shift the
    // owned flags onto the wrong catalogue items.
    void operator()(const char* name, std::vector<bool>& value) {
        const ReadJson* m = Member(name);
        if (!m) return;
        if (!m->is_array()) return WrongKind(name, *m, "a list of true and false");
        std::vector<bool> list;
        list.reserve(m->size());
        for (const ReadJson& e : *m) {
            if (!e.is_boolean()) {
                return Ignore(name, "entry " + std::to_string(list.size()) + " is " + Kind(e) +
                                        ", not true or false; kept the default list");
            }
            list.push_back(e.get<bool>());
        }
        value = std::move(list);
    }
    void operator()(const char* name, std::vector<engine::Color>& value) {
        const ReadJson* m = Member(name);
        if (!m) return;
        if (!m->is_array()) return WrongKind(name, *m, "a list of colours");
        std::vector<engine::Color> list;
        list.reserve(m->size());
        for (const ReadJson& e : *m) {
            std::string entry = path + "/" + name + "/" + std::to_string(list.size());
            if (!e.is_object()) {
                return Ignore(name, "entry " + std::to_string(list.size()) + " is " + Kind(e) +
                                        ", not a colour; kept the default list");
            }
            engine::Color c;
            Reader r{&e, entry, ignored};
            r.Walk(c);
            list.push_back(c);
        }
        value = std::move(list);
    }
    template <class R>
    void operator()(const char* name, R& record) {
        const ReadJson* m = Member(name);
        if (!m) return;
        if (!m->is_object()) return WrongKind(name, *m, "an object");
        Reader r{m, path + "/" + name, ignored};
        r.Walk(record);
    }

    // Fills `record` from this object and names the members the record does not have.
    template <class R>
    void Walk(R& record) {
        Fields(*this, record);
        if (!ignored) return;
        for (auto it = in->begin(); it != in->end(); ++it) {
            // The field lists are a few dozen names long: a scan per member keeps reading linear.
            if (std::find(seen.begin(), seen.end(), it.key()) == seen.end()) {
                ignored->push_back(path + "/" + it.key() + ": not a member of the record; dropped");
            }
        }
    }
};

// The record is four levels deep; anything deeper can only be an unknown member, and is dropped
// while parsing so hostile nesting costs nothing.
constexpr size_t kMaxDepth = 8;

// Builds the tree from the parser's events, leaving out whatever is nested deeper than kMaxDepth.
// (The library's filtering parser searches the parent for a dropped value at the end of every
// object, which makes a long list of objects quadratic.)
class TreeBuilder : public nlohmann::json_sax<ReadJson> {
public:
    bool null() override { return Value(nullptr); }
    bool boolean(bool b) override { return Value(b); }
    bool number_integer(number_integer_t n) override { return Value(n); }
    bool number_unsigned(number_unsigned_t n) override { return Value(n); }
    bool number_float(number_float_t d, const string_t&) override { return Value(d); }
    bool string(string_t& s) override { return Value(std::move(s)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(ReadJson::object()); }
    bool key(string_t& k) override {
        if (!skipped_) key_ = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(ReadJson::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error_ = e.what();
        return false;
    }

    ReadJson& root() { return root_; }
    const std::string& error() const { return error_; }

private:
    // Where the next value goes; only a container still open is ever pointed to, and nothing is
    // added to its parent while it is open, so the pointers stay valid.
    ReadJson* Place(ReadJson value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        ReadJson& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        ReadJson& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }
    bool Value(ReadJson value) {
        if (!skipped_) Place(std::move(value));
        return true;
    }
    bool Open(ReadJson container) {
        if (skipped_ || open_.size() >= kMaxDepth) {
            ++skipped_;
            return true;
        }
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        if (skipped_) {
            --skipped_;
        } else {
            open_.pop_back();
        }
        return true;
    }

    ReadJson root_;
    std::vector<ReadJson*> open_;
    size_t skipped_ = 0;  // depth inside a dropped container
    std::string key_;
    std::string error_;
};

// Indents JSON text from the parser's events, so the depth is checked before anything is built
// and a number is shown exactly as it was written.
class PrettyPrinter : public nlohmann::json_sax<ReadJson> {
public:
    explicit PrettyPrinter(size_t maxDepth) : maxDepth_(maxDepth) {}

    bool null() override { return Scalar("null"); }
    bool boolean(bool b) override { return Scalar(b ? "true" : "false"); }
    bool number_integer(number_integer_t n) override { return Scalar(std::to_string(n)); }
    bool number_unsigned(number_unsigned_t n) override { return Scalar(std::to_string(n)); }
    bool number_float(number_float_t, const string_t& text) override { return Scalar(text); }
    bool string(string_t& s) override {
        BeforeValue();
        Quote(s);
        return true;
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open('{'); }
    bool key(string_t& k) override {
        NextEntry();
        Quote(k);
        out_ += ": ";
        afterKey_ = true;
        return true;
    }
    bool end_object() override { return Close('}'); }
    bool start_array(std::size_t) override { return Open('['); }
    bool end_array() override { return Close(']'); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error_ = std::string("not JSON: ") + e.what();
        return false;
    }

    std::string& text() { return out_; }
    const std::string& error() const { return error_; }

private:
    void NextEntry() {
        out_ += counts_.back()++ ? ",\n" : "\n";
        out_.append(2 * counts_.size(), ' ');
    }
    void BeforeValue() {
        if (afterKey_) {
            afterKey_ = false;
        } else if (!counts_.empty()) {
            NextEntry();
        }
    }
    bool Scalar(std::string_view text) {
        BeforeValue();
        out_ += text;
        return true;
    }
    bool Open(char bracket) {
        BeforeValue();
        if (counts_.size() >= maxDepth_) {
            error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        out_ += bracket;
        counts_.push_back(0);
        return true;
    }
    bool Close(char bracket) {
        size_t n = counts_.back();
        counts_.pop_back();
        if (n) {
            out_ += '\n';
            out_.append(2 * counts_.size(), ' ');
        }
        out_ += bracket;
        return true;
    }
    void Quote(const std::string& s) {
        static const char* hex = "0123456789abcdef";
        out_ += '"';
        for (unsigned char c : s) {
            switch (c) {
                case '"': out_ += "\\\""; break;
                case '\\': out_ += "\\\\"; break;
                case '\b': out_ += "\\b"; break;
                case '\f': out_ += "\\f"; break;
                case '\n': out_ += "\\n"; break;
                case '\r': out_ += "\\r"; break;
                case '\t': out_ += "\\t"; break;
                default:
                    if (c < 0x20) {
                        out_ += "\\u00";
                        out_ += hex[c >> 4];
                        out_ += hex[c & 15];
                    } else {
                        out_ += static_cast<char>(c);
                    }
            }
        }
        out_ += '"';
    }

    size_t maxDepth_;
    std::vector<size_t> counts_;  // entries written so far in each open object or list
    bool afterKey_ = false;
    std::string out_;
    std::string error_;
};

}  // namespace

std::string SaveJson::Write(const DadosSave& record) {
    Json root = Writer::Object(record);
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string SaveJson::WritePretty(const DadosSave& record) {
    Json root = Writer::Object(record);
    return root.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<DadosSave> SaveJson::Read(std::string_view text, std::string* error,
                                        std::vector<std::string>* ignored) {
    if (error) error->clear();
    if (text.empty()) return std::nullopt;
    if (text.size() > kMaxTextBytes) {
        if (error)
            *error = "not a save record: " + std::to_string(text.size()) + " bytes, more than the " +
                     std::to_string(kMaxTextBytes) + " a record may hold";
        return std::nullopt;
    }
    TreeBuilder builder;
    if (!ReadJson::sax_parse(text.begin(), text.end(), &builder)) {
        if (error) *error = "not JSON: " + builder.error();
        return std::nullopt;
    }
    const ReadJson& parsed = builder.root();
    if (!parsed.is_object()) {
        if (error) *error = "not a save record: the text is JSON but not an object";
        return std::nullopt;
    }
    DadosSave record;
    Reader r{&parsed, "", ignored};
    r.Walk(record);
    auto present = [&](std::string_view name) { return parsed.contains(name); };
    if (ignored && std::none_of(r.seen.begin(), r.seen.end(), present)) {
        // Nothing at the top was a member of the record: `{}` or some other document.
        ignored->push_back("/: holds none of the save record's members; it would save a new game");
    }
    return record;
}

std::optional<std::string> SaveJson::Pretty(std::string_view text, std::string* error) {
    PrettyPrinter printer(kMaxPrettyDepth);
    bool parsed = ReadJson::sax_parse(text.begin(), text.end(), &printer);
    if (!parsed) {
        if (error) *error = printer.error().empty() ? std::string("not JSON") : printer.error();
        return std::nullopt;
    }
    return std::move(printer.text());
}

}  // namespace Save
