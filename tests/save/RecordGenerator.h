/*
 * Builds pseudo-random save records for tests that write a record and read it back. Next starts
 * from a default record and hands its parts to the Fill overloads, which draw their values from
 * small helpers for numbers, texts and lists. All draws come from one seeded engine in a fixed
 * order, so a seed gives the same series of records again, and adding or moving a draw changes the
 * values after it.
 */
#pragma once
#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "save/DadosSave.h"

// Records with arbitrary values: floats from random bit patterns, texts with escapes and
// accents, lists of random length.
class RecordGenerator {
public:
    explicit RecordGenerator(unsigned seed) : rng_(seed) {}

    Save::DadosSave Next() {
        Save::DadosSave r;
        Fill(r.dadosGame);
        Fill(r.dadosPlayer);
        for (Save::DadosMoto* m : {&r.dadosMobilete, &r.dadosFan125, &r.dadosStart, &r.dadosPan160,
                                   &r.dadosTifan2016, &r.dadosTifan2018, &r.dadosTifan2019, &r.dadosTifan2020,
                                   &r.dadosHornet2010, &r.dadosHornet2014}) {
            Fill(*m);
        }
        return r;
    }

private:
    float F() {
        // Draws again when the bits spell an infinity or a NaN, which JSON numbers cannot express.
        // That is 1 pattern in 256, so the loop soon ends. Negative zero and subnormal values do
        // pass.
        for (;;) {
            float f = std::bit_cast<float>(static_cast<uint32_t>(rng_()));
            if (std::isfinite(f)) return f;
        }
    }
    // Covers the whole int range, negative values included: the conversion wraps, so 4294967295
    // becomes -1.
    int I() { return static_cast<int>(static_cast<uint32_t>(rng_())); }
    bool B() { return rng_() & 1; }
    std::string S() {
        static const char* pieces[] = {"a", "Zé", "\"", "\\", "\n", "ção", "€", "\x01", " ", "/"};
        std::string s;
        // Joins 0 to 5 pieces, so empty texts occur too. The 10 is the length of the array above
        // and has to change with it.
        for (unsigned n = rng_() % 6; n > 0; --n) s += pieces[rng_() % 10];
        return s;
    }
    std::vector<bool> Flags() {
        // 0 to 11 flags, so an empty list is among the cases.
        std::vector<bool> v(rng_() % 12);
        for (size_t i = 0; i < v.size(); ++i) v[i] = B();
        return v;
    }
    // Braces evaluate their elements from left to right, which function arguments do not promise;
    // the fixed order keeps a seed repeatable.
    engine::Vector3 V() { return {F(), F(), F()}; }
    engine::Quaternion Q() { return {F(), F(), F(), F()}; }

    void Fill(Save::DadosGame& g) {
        // The comma operator also runs its operands from left to right, so the draws follow the
        // written order.
        g.DiaAtual = I(), g.MesAtual = I(), g.AnoAtual = I(), g.HoraAtual = F(), g.MinutosAtual = F();
        g.Qualidade = I(), g.ControlesMode = I(), g.MapaPosition = V(), g.MapaRotation = Q(),
        g.sensibilidade = F();
    }
    void Fill(Save::DadosPlayer& p) {
        p.NomeJogador = S(), p.Nivel = I(), p.Exp = I(), p.ExpNECESSARIO = I(), p.IdCasa = I();
        p.IdPersonagem = I(), p.IdDefault = I(), p.IdDaMoto = I(), p.QuantidadeEntregas = I();
        p.PlayerPosition = V(), p.PlayerRotation = Q();
        p.VidaPlayer = F(), p.EnergiaPlayer = F(), p.FomePlayer = F(), p.SedePlayer = F();
        p.SaveCamisas = Flags(), p.IdCamisa = I(), p.SaveShorts = Flags(), p.IdShort = I();
        p.SaveSapatos = Flags(), p.IdSapato = I(), p.SaveCapacetes = Flags(), p.IdCapacete = I();
        p.VombroCoin = F(), p.Emprestimo = F(), p.MotosCompradas = Flags();
    }
    void Fill(Save::DadosMoto& m) {
        m.primeiraVezDaMoto = B();
        // The lists hold pointers so that one loop can fill members of the same type. A member
        // left out of them would keep its default, and a round trip would not show whether it is
        // lost.
        for (auto* flags :
             {&m.canos, &m.frentes, &m.RodaFrente, &m.RodaTras, &m.Rabetas, &m.Paralamas, &m.Guidons,
              &m.Alcinhas, &m.Bau, &m.Protetor, &m.Suporte, &m.RetrovisorEsquerdo, &m.RetrovisorDireito,
              &m.Banco, &m.Tanque, &m.Lateral, &m.Bacalhau, &m.AmortecedorDirecao}) {
            *flags = Flags();
        }
        for (auto* name :
             {&m.currentCanos, &m.currentFrentes, &m.currentRodaFrentes, &m.currentRodaTras, &m.currentRabeta,
              &m.currentParalama, &m.currentGuidon, &m.currentAlcinha, &m.currentBau, &m.currentProtetor,
              &m.currentSuporte, &m.currentRetrovisorEsquerdo, &m.currentRetrovisorDireito, &m.currentBanco,
              &m.currentTanque, &m.currentLateral, &m.currentBacalhau, &m.currentAmortecedorDirecao}) {
            *name = S();
        }
        // 0 to 4 entries of four floats each.
        m.Pintura.resize(rng_() % 5);
        for (auto& c : m.Pintura) c = {F(), F(), F(), F()};
        m.position = V(), m.rotation = Q(), m.gasolina = F();
        m.rotacao_Y_retrovisorEsquerdo = F(), m.rotacao_Z_retrovisorEsquerdo = F();
        m.rotacao_Y_retrovisorDireito = F(), m.rotacao_Z_retrovisorDireito = F(), m.vidaRabeta = F();
    }

    std::mt19937 rng_;
};
