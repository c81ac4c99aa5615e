#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
class Button;
class Canvas;
class Image;
class Object;
class RectTransform;
class Slider;
class Text;
class Toggle;
class Transform;
}  // namespace engine

// The records of the UI registry, one per screen or feature: plain references to the widgets and
// scene objects the logic touches. The scene fills them when it is built; lists start empty.
struct Classes {
    using Object = engine::Ref<engine::Object>;  // shown or hidden
    using Text = engine::Ref<engine::Text>;
    using Image = engine::Ref<engine::Image>;
    using Toggle = engine::Ref<engine::Toggle>;
    using Slider = engine::Ref<engine::Slider>;
    using Button = engine::Ref<engine::Button>;
    using Canvas = engine::Ref<engine::Canvas>;
    using Audio = engine::Ref<engine::AudioSource>;
    using Place = engine::Ref<engine::Transform>;     // a position and rotation in the scene
    using Rect = engine::Ref<engine::RectTransform>;  // a layout rectangle
    using Picture = std::string;                      // name of an image asset

    // Riding switches.
    struct ComandosDaMoto {
        Toggle toggleChave;         // ignition key
        Toggle toggleFarol;         // headlight
        Toggle toggleSetaEsquerda;  // left blinker
        Toggle toggleAlerta;        // hazard lights
        Toggle toggleSetaDireita;   // right blinker
    };

    // Control sets and HUD buttons.
    struct Controles {
        Object controlesSetas;       // steering by arrow buttons
        Object controlesGuidao;      // steering by on-screen handlebar
        Object controlesInclinacao;  // steering by device tilt
        Object controlePlayer;       // walking controls
        Object controlesMoto;        // riding controls
        Object btnCelular;           // phone button
        Object cameraSelfie;         // selfie camera
        Object btnCamera;
        Object btnMinimap;
        Object panelIformacoes;
        Object panelSelfie;
        Toggle toggleSetas;  // settings toggles choosing the steering set
        Toggle toggleGuidao;
        Toggle toggleInclinacao;
    };

    // Graphics quality and look sensitivity settings.
    struct Qualidades {
        Toggle toggleBaixa;
        Toggle toggleMedia;
        Toggle toggleAlta;
        Slider sliderSensibilidade;
    };

    // World anchors and HUD odds and ends.
    struct Componentes {
        Object tutorialObjeto;
        Object _btnSubir;       // get-on button
        Place player;           // the walking rider
        Place malhaPersonagem;  // the current rider model (refreshed by Interface)
        Place Mapa;             // map root
        Object mensagemMorte;
        std::vector<Place> pontosDoPlayerAposMorte;  // revival points
        Place moto;                                  // the current motorcycle
        Place pivotCasa;
        Place pivoMoto;        // where a newly chosen motorcycle is placed
        Place pontoDaMoto;     // where a riderless motorcycle is put back
        Place pontoDoReboque;  // tow drop point
        Object miniMap;
        Object floatingOrigin;
        Text txtSave;  // the "saving" notice
    };

    // Vitals HUD.
    struct Vitalidade {
        Text nivel;
        Text exp;
        Text textVida;
        Text textEnergia;
        Text textFome;
        Text textSede;
        std::vector<Image> BarraExp;
        std::vector<Image> BarraVida;
        std::vector<Image> BarraEnergia;
        std::vector<Image> BarraFome;
        std::vector<Image> BarraSede;
        Image InfoVida;
        Image InfoEnergia;
        Image InfoFome;
        Image InfoSede;
        Image eyes;  // eyelid overlay
    };

    // Money HUD.
    struct VombroCoinUI {
        std::vector<Text> VombroCoin_Text;  // every label showing the balance
        Object VombroCoinInsuficiente;
        Object vombroCoinHud;
    };

    // Phone screens.
    struct Celular {
        Text txt_porcentagemBateria;
        Image img_bateria;
        Text _creditostxt;
        Audio somRoleta;
        Rect roleta;
        Text txtLucro;
        Object buttonAssistirVideo;
        Text nome;
        Text valorDoEmprestimo;
        Text devendoEmprestimo;
        Object buttonAceitar;
        Object primeiraTela;
        Object segundaTela;
        Object terceiraTela;
        Object panelEmprestimo;
        Text valorEats;
        Text mensagemEats;
        Text valorCedex;
        Text mensagemCedex;
        Text valorIMotoTaxi;
        Text mensagemIMotoTaxi;
        Object panelCobrancaUB;
        Text txtValorUB;
    };

    // Gas station.
    struct Posto_Gasolina {
        Text mensagem;
        Text valor_text;
        Text litros_text;
        Object teclado_de_valores;
        Object objetoAcabouGasolina;  // out-of-fuel notice
        Object btnEntrar;
    };

    // Clothing store.
    struct LojaDeRoupa {
        Object buttonEntrar;
        Object cameraRoupa;
        Place pivotRoupa;
        Rect btnComprar;
        Object vombroCoin;
        Text txtBtnComprar;
        Picture fundoLoja;
        Object objetoMensagem;  // shown when a list is empty
    };

    // Workshop.
    struct Oficina {
        Object cameraOficina;
        Place pivotOficina;
        Picture fundoLoja;
        Object objButtondeEntrar;
        Object panelOficina;
        Object panelColorPicker;
        Text txtNomedaPeca;
        Text txtValordaPeca;
        Text txtMensagem;
        Text txtTitle;
        engine::Prefab modeloBtnTipo;  // the list-button template
        Object panelModificacoes;
        Object panelPecas;
        Object btnVoltar;
        Object btnSair;
        Rect contentTipo;
        Rect contentPecas;
        Object btnComprar;
        Text txtComprar;
        Slider E_rot_Y;
        Slider E_rot_Z;
        Object OBJRetrovisorEsquerdo;
        Slider D_rot_Y;
        Slider D_rot_Z;
        Object OBJRetrovisorDireito;
    };

    // One house.
    struct Casas {
        int32_t id = 0;
        int32_t nivelNecessario = 0;  // level required
        Place pivotCasa;
        Object casa;
        float valor = 0.0f;  // price
    };

    // House.
    struct Casa {
        Object panelEntrar;
        Object panelSair;
        Object panelReformar;
        Button btnEntrar;
        Object buttonEntrarGuardaRoupa;
        Object btnDormir;
        Object panelTrocarMoto;
        Text txtReformaCasa;
        std::vector<Casas> casas;
        int32_t indiceCasaNova = 0;  // house offered for renovation (run time)
    };

    // One moto-taxi passenger.
    struct Passageiro {
        Object passageiro;
        Object marker;
    };

    // GPS destinations and the current job.
    struct DestinosGPS {
        std::vector<Place> pontosDeEntregas;
        std::vector<Place> barraquinhasDeLanches;
        std::vector<Place> restaurantes;
        std::vector<Place> transportadoras;
        std::vector<Place> postosDeGasolinas;
        std::vector<Place> hospitais;
        std::vector<Place> oficinas;
        std::vector<Place> lojasDeRoupas;
        std::vector<Place> garagens;
        std::vector<Place> casas;
        std::vector<Place> ruasDoGrau;  // wheelie streets
        std::vector<Passageiro> passageiros;
        Object pacote;
        Object comida;
        Object local_Entrega;     // drop marker
        bool entregando = false;  // a job is under way (run time)
        Place pontoDeColeta;      // current job's pick-up (run time)
        Place pontoDeEntrega;     // current job's drop point (run time)
    };

    // Background canvas of the store and workshop screens.
    struct CanvasFundo {
        Canvas canvas;
        Image image;
    };

    // Tail scraping.
    struct SistemaArrastarRabeta {
        Object panel;
        Object panelQuebrou;
        Text vombroCoinGanho;
        float vombroCoin = 0.0f;  // reward of the scrape under way (run time)
    };

    // The universal popup.
    struct MsgUniversalUI {
        Object ObjetoMensagem;
        Text TextoMensagem;
    };

    struct HospitalUI {
        Object btn_entrarHospital;
    };

    struct BarraquinhaDeLancheUI {
        Object btnEntrarBarraquinhaDeLanche;
    };

    // Job HUD.
    struct SistemaDeTrabalho {
        Object panelPagamento;
        Text valor_Pagamento;
        Text valor_Exp;
        Object mochila_Eats;
        Object mochila_Cedex;
        Object btn_Coletar;
        Object btn_Finalizar;
    };
};
