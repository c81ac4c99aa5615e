#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "save/LocalSaveFile.h"

namespace engine {
class SettingsStore;
}

namespace Save {

// The save file's cipher: Triple DES (two keys, ECB, PKCS#7) under the MD5 of a passphrase,
// stored as Base64. Old files stay readable only while the passphrase setting stays the same.
class Encryption {
public:
    static constexpr const char* kDefaultPassphrase = "5120967#?qrw";
    static constexpr const char* kPassphraseVariable = "QUIRANDEL_SAVE_PASSPHRASE";
    static constexpr const char* kPassphraseSetting = "SavePassphrase";

    // The passphrase the key is made from: $QUIRANDEL_SAVE_PASSPHRASE when set, else the shipped
    // default; UsePassphraseSetting may take it from the settings store. Never logged or written.
    static std::string hash;

    // Takes the passphrase from the settings key "SavePassphrase" unless the environment set it.
    static void UsePassphraseSetting(const engine::SettingsStore& settings);

    // The Base64 cipher text of `input`; nullopt and the reason when the text is too large for a
    // save file or the cipher library fails.
    static std::optional<std::string> Encrypt(std::string_view input, std::string* error = nullptr);
    // The plain text of a Base64 cipher text (white space ignored); nullopt and a reason when it
    // is not Base64, its length is no whole number of blocks, or the padding is wrong (which is
    // what a different passphrase gives).
    static std::optional<std::string> Decrypt(std::string_view input, std::string* error = nullptr);

    // The named save file in the data directory ("<name>.json"), written and read safely.
    static LocalSaveFile::WriteOutcome WriteToFile(std::string_view NomeDoArquivo, std::string_view json);
    static LocalSaveFile::ReadOutcome ReadFromFile(std::string_view NomeDoArquivo);
};

}  // namespace Save
