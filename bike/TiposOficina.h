/*
 * Gives each part category a fixed text as a compile-time constant, usable without creating an
 * object. Since one string is both title and key, editing it changes what is displayed and what is
 * matched.
 */
#pragma once

// The part categories: the workshop's category titles and the keys the buying and fitting code
// compares against. The left-mirror text starts with a blank.
struct TiposOficina {
    // These are plain pointers: == between two of them compares addresses, so compare the text
    // through std::string or strcmp.
    static constexpr const char* TipoCano = "Canos";
    static constexpr const char* TipoFrente = "Frentes";
    static constexpr const char* TipoRabeta = "Rabetas";
    static constexpr const char* TipoRodaTras = "Rodas de Tras";
    static constexpr const char* TipoRodaFrente = "Rodas da Frente";
    // The blank counts in a comparison; the same words without it are a different key.
    static constexpr const char* TipoRetrovisorEsquerdo = " Retrovisores Esquerdo";
    static constexpr const char* TipoRetrovisorDireito = "Retrovisores Direito";
    static constexpr const char* TipoParalama = "Paralamas";
    // Not plain ASCII: in UTF-8 these seven letters take eight bytes.
    static constexpr const char* TipoGuidao = "Guidões";
    static constexpr const char* TipoAlcinha = "Alcinhas";
    static constexpr const char* TipoBau = "Bau";
    static constexpr const char* TipoProtetor = "Protetores de Carenagem";
    static constexpr const char* TipoSuporte = "Suporte de Mala";
    static constexpr const char* TipoPintura = "Pinturas";
    static constexpr const char* TipoBancos = "Banco";
    static constexpr const char* TipoTanques = "Tanque";
    static constexpr const char* TipoLateral = "Lateral";
    static constexpr const char* TipoBacalhau = "Bacalhau";
    static constexpr const char* TipoAmortecedorDirecao = "AmortecedorDirecao";
};
