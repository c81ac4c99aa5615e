#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class Random;
class Transform;
}  // namespace engine

// The job controller: picks the pick-up and the drop, prices the job, guides the rider with the
// GPS and pays money and experience on delivery. One job runs at a time (`entregando` of the GPS
// destinations).
class Trabalhos : public engine::SingleInstance<Trabalhos> {
public:
    enum Works { Eats = 0, Cedex = 1, IMototaxi = 2 };

    static constexpr float kMelhorInicial = 1000000.0f;  // starting best of the nearest pick-up scan

    Works work = Eats;
    int indicePassageiro = 0;
    float pagamento = 0.0f;
    // The goods (or the passenger) of the job under way have been collected: the finish button pays
    // only then, and the collect button only before.
    bool coletado = false;

    // The deliveries leaderboard post, after the count has risen; none: the cloud driver's post.
    std::function<void()> postarEntregas;

    // Takes the death during a job from the vitals.
    void Start() override;

    // Starts a job of this kind: chooses the places, sets and returns `pagamento` (0, and nothing
    // changes, when a job is already under way or there is no place to offer).
    float getTrabalho(int workType);
    // Chooses the pick-up (the nearest of `coletas`) and the destination (a random one of
    // `entregas`, never the last), prices the job and switches the GPS on towards the pick-up.
    // False when a list is empty or no pick-up lies within reach.
    bool GetDestinoEntrega(const std::vector<engine::Ref<engine::Transform>>& coletas,
                           const std::vector<engine::Ref<engine::Transform>>& entregas);
    // The next job goes to the delivery point of this name instead of the drawn one (the draw still
    // happens, so the session's later draws stay where they were): scripts that check a job's
    // price and drop stay right whatever else draws before it. False, and nothing is fixed, when no
    // point the draw can give has that name.
    bool FixarDestino(const std::string& nome);
    const std::string& destinoFixo() const { return destinoFixo_; }
    // The on-screen collect and finish buttons.
    void Coletar();
    void Finalizar();
    // The rider died during the job: cancelled at half its price and one experience point.
    void Morte();

    // The price of a job with these two straight-line distances at this level, clamped.
    static float Preco(float d1, float d2, int nivel);
    // The experience a job of this price may give: from `first` to `second` - 1.
    static std::pair<int, int> FaixaDeExperiencia(float pagamento);
    static int SortearExperiencia(float pagamento, engine::Random& random);
    // The kind of a job by name ("Eats", "Cedex", "IMototaxi") or number ("0".."2"); -1 if none.
    static int KindOf(const std::string& text);
    static const char* KindName(Works kind);

private:
    void MostrarPagamento(const std::string& valor, const std::string& exp);
    void ResetarApp();
    void EsconderMochilas();
    bool BauVisivel() const;
    engine::Transform* Garupa() const;  // the pillion seat of the motorcycle in play
    void Sentar(engine::Object& passageiro, engine::Transform& garupa);
    void Levantar(engine::Object& passageiro);

    // The passenger's place at the pick-up, kept while he sits on the pillion and given back when he
    // gets off, so the next ride stands him at its pick-up as before.
    engine::Ref<engine::Transform> paiNaColeta_;
    engine::Vector3 lugarNaColeta_;
    engine::Quaternion giroNaColeta_;
    bool sentado_ = false;
    std::string destinoFixo_;
};
