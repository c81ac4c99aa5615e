// The save record's JSON reader on any text: it must never crash, and whatever it accepts must
// survive writing and reading again unchanged. The same bytes are also taken as float bit
// patterns put into the record's float fields: every finite one must read back bit for bit.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "save/SaveJson.h"

namespace {

void CheckFloatRoundTrip(const uint8_t* data, size_t size) {
    Save::DadosSave record;
    std::vector<float*> fields = {&record.dadosGame.HoraAtual,      &record.dadosGame.MinutosAtual,
                                  &record.dadosGame.sensibilidade,  &record.dadosGame.MapaPosition.x,
                                  &record.dadosPlayer.VombroCoin,   &record.dadosPlayer.Emprestimo,
                                  &record.dadosHornet2014.gasolina, &record.dadosHornet2014.rotation.w};
    size_t used = 0;
    for (float* field : fields) {
        if (size - used < 4) break;
        uint32_t bits;
        std::memcpy(&bits, data + used, 4);
        used += 4;
        float f = std::bit_cast<float>(bits);
        if (std::isfinite(f)) *field = f;
    }
    std::optional<Save::DadosSave> back = Save::SaveJson::Read(Save::SaveJson::Write(record));
    if (!back) std::abort();
    const float* before[] = {&record.dadosGame.HoraAtual,      &record.dadosGame.MinutosAtual,
                             &record.dadosGame.sensibilidade,  &record.dadosGame.MapaPosition.x,
                             &record.dadosPlayer.VombroCoin,   &record.dadosPlayer.Emprestimo,
                             &record.dadosHornet2014.gasolina, &record.dadosHornet2014.rotation.w};
    const float* after[] = {&back->dadosGame.HoraAtual,      &back->dadosGame.MinutosAtual,
                            &back->dadosGame.sensibilidade,  &back->dadosGame.MapaPosition.x,
                            &back->dadosPlayer.VombroCoin,   &back->dadosPlayer.Emprestimo,
                            &back->dadosHornet2014.gasolina, &back->dadosHornet2014.rotation.w};
    for (size_t i = 0; i < fields.size(); ++i) {
        if (std::bit_cast<uint32_t>(*before[i]) != std::bit_cast<uint32_t>(*after[i])) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckFloatRoundTrip(data, size);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<std::string> ignored;
    std::optional<Save::DadosSave> record = Save::SaveJson::Read(text, &error, &ignored);
    if (!record) return 0;
    const std::string written = Save::SaveJson::Write(*record);
    std::vector<std::string> again;
    std::optional<Save::DadosSave> back = Save::SaveJson::Read(written, nullptr, &again);
    // What the writer writes is always a whole record: nothing in it is dropped or defaulted,
    // except the null of a float that was no number.
    if (!back || Save::SaveJson::Write(*back) != written) std::abort();
    for (const std::string& line : again) {
        if (line.find("null where a number belongs") == std::string::npos) std::abort();
    }
    return 0;
}
