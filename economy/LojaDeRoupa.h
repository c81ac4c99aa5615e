#pragma once
#include <string>
#include <vector>

#include "economy/Capacetes.h"
#include "economy/Roupas.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Object;
class RectTransform;
class Rigidbody;
class Toggle;
class Transform;
}  // namespace engine

// The dressing room of the clothing store and of the house's wardrobe: four lists of items (one
// per category), a buy button that follows the chosen item, and a live preview on the rider, who
// stands on the place's turntable in front of its camera. Owned items carry `comprado` (saved as
// the record's owned-flag lists); worn ones are the record's ids, kept by SaveInformacoesPlayer.
class LojaDeRoupa : public engine::SingleInstance<LojaDeRoupa> {
public:
    static constexpr float kAlturaDoBotao = 33.0f;  // height of one list row
    static constexpr float kMensagemCompra = 2.0f;
    static constexpr float kMensagemSemCapacete = 3.0f;
    static constexpr float kAtrasoRoupaAtual = 0.2f;

    std::vector<Roupas> camisas;
    std::vector<Roupas> shorts;
    std::vector<Roupas> sapatos;
    std::vector<Capacetes> capacetes;
    engine::Prefab botaoModelo;  // the list button, with a Descricao whose Nome shows the item name
    engine::Ref<engine::RectTransform> contentPanelCamisa;
    engine::Ref<engine::RectTransform> contentPanelShort;
    engine::Ref<engine::RectTransform> contentPanelSapato;
    engine::Ref<engine::RectTransform> contentPanelCapacete;
    std::string tipo = "Camisa";                   // "Camisa", "Short", "Sapato" or "Capacete"
    int id = 0;                                    // the item chosen last
    float valor = 0.0f;                            // its price
    engine::Ref<engine::RectTransform> positionY;  // its button

    // The racks (tabs, lists, buy and leave buttons), shown while the dressing room is open.
    engine::Ref<engine::Object> screen;
    // The scrolling list of each category, shown with its tab.
    engine::Ref<engine::Object> listaCamisa, listaShort, listaSapato, listaCapacete;
    // The category `id` was chosen in: a tab switched afterwards must not make the buy button
    // charge one category's price and deliver the same id of another.
    std::string tipoDoId;
    // The helmet toggle's last state: whether the worn helmet shows on the head.
    bool capaceteLigado = true;

    void Start() override;

    // Builds the four lists from their catalogues.
    void ConstruirListas();
    // The worn shirt, shorts and shoes onto the rider's materials (the helmet: setCapaceteAtual).
    void setRoupaAtual();
    // A list's height: one row for every button shown under it.
    static void AtualizarTamanhoLista(engine::RectTransform& content);

    void entrarLojaRoupa();
    // 1: the store lists what is for sale; 0: the wardrobe lists what is owned.
    void atualizarListas(int loja);
    void setTipo(const std::string& novoTipo);
    // Puts back the worn look of the category previewed last and hides the buy button.
    void setpadrao();
    // Shows the empty-list notice exactly when `content` shows no button.
    void verificaritems(engine::RectTransform* content);
    void comprar();
    void sair();
    void setCapaceteAtual(const engine::Toggle& b);
    void setId(int itemId);
    // True when the item was delivered: owned, worn and saved.
    bool comprou();

    // What each place's enter button does.
    void AbrirLoja();
    void AbrirGuardaRoupa();
    // A category tab: the preview of the old one is put back, the new one's list shows.
    void EscolherTipo(const std::string& novoTipo);
    // verificaritems for the list of a category, by its name.
    void VerificarItensDoTipo(const std::string& qual);
    // setCapaceteAtual with the toggle's value.
    void LigarCapacete(bool ligado);

    bool aberta() const { return aberta_; }
    bool guardaRoupaAberto() const { return aberta_ && loja_ == 0; }
    // The rider sits on (or is getting on or off) the motorcycle: no dressing room then.
    static bool PilotoMontado();

private:
    void setPositionY();
    void ListaDe(std::vector<Roupas>& itens, engine::RectTransform* content, const std::string& qual);
    void ListaDe(std::vector<Capacetes>& itens, engine::RectTransform* content, const std::string& qual);
    engine::RectTransform* ContentDe(const std::string& qual) const;
    engine::Object* ListaDoTipo(const std::string& qual) const;
    void MostrarLista(const std::string& qual);
    // Category-wise wearing: the material's colour, the record's worn id.
    static void Pintar(const std::string& qual, engine::Color texture);
    static void Usar(const std::string& qual, int itemId);
    static int Usado(const std::string& qual);
    // The worn items back on the rider: the three colours and the helmet (shown when on).
    void RestaurarVisual();
    void EsconderCapacetes();
    void MostrarCapaceteUsado();
    void MostrarBotaoComprar(bool shown);
    void MostrarBotoesEntrar(bool shown);
    void MostrarCameraDoJogo(bool shown);

    bool aberta_ = false;
    int loja_ = 1;  // the place that opened the dressing room
    bool eraCinematico_ = false;
    bool botaoEntrarVisivel_[2] = {false, false};  // the store's and the wardrobe's, when it opened
};
