#pragma once
#include <string>
#include <vector>

#include "economy/Motos.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Object;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

// The dealer and the garage: the catalogue of models, which are owned (the record's MotosCompradas,
// in catalogue order) and which is in use (IdDaMoto). It sells the models not owned yet, by level
// and price, and in the garage swaps the motorcycle in use for another owned one.
class Gerenciador_de_Motos : public engine::SingleInstance<Gerenciador_de_Motos> {
public:
    static constexpr float kMessageSeconds = 4.0f;
    static constexpr float kRebuildDelaySeconds = 0.2f;

    engine::Prefab botaoModelo;                            // list button, carrying a Componentes and a Button
    static inline int id = 0;                              // id of the model in use; the save step stores it
    engine::Ref<engine::RectTransform> contentPanelTroca;  // the garage's list of owned models
    float heightButtonTroca = 125.0f;
    float margemTroca = 10.0f;
    int quantidadePorColunasTroca = 2;
    engine::Ref<engine::RectTransform> contentPanelCompra;  // the dealer's list of models for sale
    float heightButtonCompra = 70.0f;
    float margemCompra = 5.0f;
    int quantidadePorColunasCompra = 2;
    int indice = 0;  // position in `motos` of the model in the detail panel
    engine::Ref<engine::Object> panel;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Text> nome, cilindradas, nivel, valor;
    engine::Ref<engine::Text> mensagemPossuiTodasMotos;
    std::vector<Motos> motos;
    std::vector<Motos> motosCompradas;
    std::vector<Motos> motosNaoCompradas;

    void Awake() override;

    // Makes the owned model `idDaMoto` the motorcycle in use. Refused while the rider sits on the
    // motorcycle, and for a model not owned or not in the catalogue.
    void instanciarMoto(int idDaMoto);
    // Shows the detail panel of model `id`.
    void exibirMoto(int id);
    // Buys the model of the detail panel: refused when owned already, then the level, then the
    // money; the price is taken exactly when the model is delivered.
    void comprarMoto();
    // Rebuilds both lists.
    void ajustar();
    // Points the registry at the motorcycle in use, puts a passenger carried over from the old one
    // on its pillion and saves the model in use.
    void LinkarMoto();
    // Parks, saves and removes the motorcycle in the scene; a passenger on it is set down first.
    void destroyMotoAtual();

    // The catalogue entry with `id`, or null.
    Motos* Find(int modelId);

private:
    void RefillOwnedFlags();
    void ClearList(engine::RectTransform* content);
    engine::Object* AddButton(engine::RectTransform& content, const Motos& m, int position, float rowHeight,
                              int columns);
    static void SetHeight(engine::RectTransform* content, float margem, float height, size_t count,
                          int columns);
    bool RiderSeated() const;

    // A passenger set down from the old motorcycle, with his pose on its pillion.
    struct Passenger {
        engine::Ref<engine::Transform> body;
        engine::Vector3 localPosition;
        engine::Quaternion localRotation;
    };
    std::vector<Passenger> passengers_;
    // The delivery bags ride on the first top box of the motorcycle in play: a swap lifts them off
    // the old one before it goes and fits them on the new one's (or keeps them hidden without one).
    void TirarMochilas(engine::Transform& motoAntiga);
    void ColocarMochilas();
    bool swapping_ = false;  // a swap waits for its new motorcycle to be linked
};
