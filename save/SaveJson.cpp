#include "save/SaveJson.h"

#include <charconv>
#include <concepts>
#include <type_traits>
#include <cmath>
#include <cstdlib>
#include <limits>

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

// Reads what is there and of the right kind; everything else keeps the value it has.
struct Reader {
    const Json* in;

    const Json* Member(const char* name) const {
        auto it = in->find(name);
        return it == in->end() ? nullptr : &*it;
    }
    void operator()(const char* name, int& value) {
        const Json* m = Member(name);
        if (!m || !m->is_number()) return;
        if (m->is_number_integer()) {
            if (m->is_number_unsigned()) {
                auto u = m->get<uint64_t>();
                if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) value = static_cast<int>(u);
                return;
            }
            auto i = m->get<int64_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) value = static_cast<int>(i);
            return;
        }
        double d = std::trunc(m->get<double>());
        if (d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) value = static_cast<int>(d);
    }
    void operator()(const char* name, float& value) {
        const Json* m = Member(name);
        if (!m || !m->is_number()) return;
        double d = m->get<double>();
        // Beyond the float range the number is no float at all; keep what we have.
        if (std::abs(d) > std::numeric_limits<float>::max()) return;
        value = static_cast<float>(d);
    }
    void operator()(const char* name, bool& value) {
        if (const Json* m = Member(name); m && m->is_boolean()) value = m->get<bool>();
    }
    void operator()(const char* name, std::string& value) {
        if (const Json* m = Member(name); m && m->is_string()) value = m->get<std::string>();
    }
    // A list with an entry of the wrong kind is not that list: taking the rest would shift the
    // owned flags onto the wrong catalogue items.
    void operator()(const char* name, std::vector<bool>& value) {
        const Json* m = Member(name);
        if (!m || !m->is_array()) return;
        std::vector<bool> list;
        list.reserve(m->size());
        for (const Json& e : *m) {
            if (!e.is_boolean()) return;
            list.push_back(e.get<bool>());
        }
        value = std::move(list);
    }
    void operator()(const char* name, std::vector<engine::Color>& value) {
        const Json* m = Member(name);
        if (!m || !m->is_array()) return;
        std::vector<engine::Color> list;
        list.reserve(m->size());
        for (const Json& e : *m) {
            if (!e.is_object()) return;
            engine::Color c;
            Reader r{&e};
            Fields(r, c);
            list.push_back(c);
        }
        value = std::move(list);
    }
    template <class R>
    void operator()(const char* name, R& record) {
        const Json* m = Member(name);
        if (!m || !m->is_object()) return;
        Reader r{m};
        Fields(r, record);
    }
};

// The record is four levels deep; anything deeper can only be an unknown member, and is dropped
// while parsing so hostile nesting costs nothing.
constexpr int kMaxDepth = 8;

}  // namespace

std::string SaveJson::Write(const DadosSave& record) {
    Json root = Writer::Object(record);
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string SaveJson::WritePretty(const DadosSave& record) {
    Json root = Writer::Object(record);
    return root.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<DadosSave> SaveJson::Read(std::string_view text, std::string* error) {
    if (error) error->clear();
    if (text.empty()) return std::nullopt;
    Json parsed;
    try {
        parsed = Json::parse(
            text.begin(), text.end(),
            [](int depth, Json::parse_event_t, Json&) { return depth <= kMaxDepth; });
    } catch (const Json::exception& e) {
        if (error) *error = std::string("not JSON: ") + e.what();
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        if (error) *error = "not a save record: the text is JSON but not an object";
        return std::nullopt;
    }
    DadosSave record;
    Reader r{&parsed};
    Fields(r, record);
    return record;
}

}  // namespace Save
