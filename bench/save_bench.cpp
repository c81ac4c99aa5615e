// The cost of a save: serialising the record, enciphering it and replacing the file, with and
// without fsync. "of_frame" is the share of a 16.7 ms frame one save takes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "save/CloudVariables.h"
#include "save/Encryption.h"
#include "save/LocalSaveFile.h"
#include "save/SaveJson.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// A record of a player well into the game: full catalogues, every motorcycle customised.
Save::DadosSave PlayedRecord() {
    Save::DadosSave r;
    r.dadosPlayer.NomeJogador = "João da Silva";
    for (auto* list : {&r.dadosPlayer.SaveCamisas, &r.dadosPlayer.SaveShorts, &r.dadosPlayer.SaveSapatos,
                       &r.dadosPlayer.SaveCapacetes}) {
        list->assign(24, true);
    }
    r.dadosPlayer.MotosCompradas.assign(10, true);
    for (int m = 0; m < Save::kMotoCount; ++m) {
        Save::DadosMoto& moto = *Save::CloudVariables::MotoRecord(r, static_cast<Save::Motos>(m));
        moto.primeiraVezDaMoto = false;
        for (auto* flags : {&moto.canos, &moto.frentes, &moto.RodaFrente, &moto.RodaTras, &moto.Rabetas,
                            &moto.Paralamas, &moto.Guidons, &moto.Alcinhas, &moto.Bau, &moto.Protetor,
                            &moto.Suporte, &moto.RetrovisorEsquerdo, &moto.RetrovisorDireito, &moto.Banco,
                            &moto.Tanque, &moto.Lateral, &moto.Bacalhau, &moto.AmortecedorDirecao}) {
            flags->assign(8, m % 2 == 0);
        }
        moto.currentCanos = "Escapamento Esportivo";
        moto.Pintura.assign(8, engine::Color{0.137f, 0.42f, 0.9f, 1.0f});
        moto.position = {1234.567f, 5.25f, -987.125f};
        moto.gasolina = 13.37f;
    }
    return r;
}

void SetFrameShare(benchmark::State& state) {
    state.counters["of_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Serialise(benchmark::State& state) {
    const Save::DadosSave record = PlayedRecord();
    for (auto _ : state) benchmark::DoNotOptimize(Save::SaveJson::Write(record));
    state.counters["json_bytes"] = static_cast<double>(Save::SaveJson::Write(record).size());
    SetFrameShare(state);
}
BENCHMARK(BM_Serialise);

void BM_Encipher(benchmark::State& state) {
    const std::string json = Save::SaveJson::Write(PlayedRecord());
    for (auto _ : state) benchmark::DoNotOptimize(Save::Encryption::Encrypt(json));
    SetFrameShare(state);
}
BENCHMARK(BM_Encipher);

void BM_ReadBack(benchmark::State& state) {
    const std::string cipher = *Save::Encryption::Encrypt(Save::SaveJson::Write(PlayedRecord()));
    for (auto _ : state) benchmark::DoNotOptimize(Save::SaveJson::Read(*Save::Encryption::Decrypt(cipher)));
    SetFrameShare(state);
}
BENCHMARK(BM_ReadBack);

// The whole save as the game does it: serialise, encipher, check the file on disk, replace it.
void BM_SaveToFile(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    std::string pattern = (std::filesystem::temp_directory_path() / "quirandel-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    Save::LocalSaveFile file(dir / "Quirandel.json");
    Save::KnownGoodSaves known;  // as the game's world keeps it
    file.SetKnownGood(&known);
    file.SetSync(sync);
    const Save::DadosSave record = PlayedRecord();
    for (auto _ : state) {
        if (!file.Write(Save::SaveJson::Write(record))) state.SkipWithError("the save failed");
    }
    SetFrameShare(state);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveToFile)->ArgName("fsync")->Arg(0)->Arg(1)->UseRealTime();

// A save of about `bytes` bytes of JSON: a real record whose player object is padded with as many
// unknown members as fit, and half as many again in a list of small objects beside it (the reader
// used to look members up one by one and slowed down with the square of their number).
std::string PaddedRecord(size_t bytes) {
    std::string text = Save::SaveJson::Write(PlayedRecord());
    text.pop_back();
    std::string members = ",\"padding\":{\"x\":0";
    std::string list = ",\"list\":[{\"a\":0}";
    for (size_t i = 0; text.size() + members.size() + list.size() + 4 < bytes; ++i) {
        if (i % 3 == 2) list += ",{\"a" + std::to_string(i) + "\":0}";
        else members += ",\"k" + std::to_string(i) + "\":0";
    }
    return text + members + "}" + list + "]}";
}

// Reading a save file of 20 KB, 2 MB and 20 MB side by side: the bytes per second must stay the
// same, i.e. the time grows linearly with the size.
void BM_ReadSaveOfSize(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quirandel-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    Save::LocalSaveFile file(dir / "Quirandel.json");
    const std::string json = PaddedRecord(static_cast<size_t>(state.range(0)));
    if (!file.Write(json)) state.SkipWithError("the save failed");
    for (auto _ : state) {
        Save::LocalSaveFile::ReadOutcome read = file.Peek();
        if (!read.hasText()) state.SkipWithError("the save did not read back");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
    state.counters["json_bytes"] = static_cast<double>(json.size());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadSaveOfSize)
    ->ArgName("bytes")
    ->Arg(20'000)
    ->Arg(2'000'000)
    ->Arg(20'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
