/*
 * Turns save text into Base64 cipher text and back, and forwards named save files to
 * LocalSaveFile. Encrypt runs the bytes through Cipher and then EncodeBase64; Decrypt undoes the
 * two in reverse order and stops at the first step that fails. Both directions derive the key from
 * the shared static passphrase on every call, so a change of passphrase takes effect at once, and
 * text written under the former one needs that one back. UsePassphraseSetting therefore belongs
 * before the first read or write of a save.
 */
#include "save/Encryption.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/SettingsStore.h"

namespace Save {

namespace {

std::string PassphraseFromEnvironment() {
    const char* v = std::getenv(Encryption::kPassphraseVariable);
    // A variable that is set but empty counts as unset.
    return v && *v ? std::string(v) : std::string(Encryption::kDefaultPassphrase);
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// OpenSSL counts lengths in int; a save is a few kilobytes, so anything near that is no save.
constexpr size_t kMaxBytes = size_t{1} << 28;

// An MD5 digest is 16 bytes, exactly the two 8-byte keys that two-key Triple DES takes, so it
// fills the key as it is.
bool MakeKey(unsigned char (&key)[16]) {
    unsigned int length = 0;
    return EVP_Digest(Encryption::hash.data(), Encryption::hash.size(), key, &length, EVP_md5(), nullptr) ==
               1 &&
           length == 16;
}

// Triple DES with two keys in ECB mode and PKCS#7 padding, one way or the other.
std::optional<std::string> Cipher(std::string_view in, bool encrypt) {
    if (in.size() > kMaxBytes) return std::nullopt;
    unsigned char key[16];
    if (!MakeKey(key)) return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Leaves room for one extra block, since padding adds 1 to 8 bytes: 13 bytes in give 16 out,
    // and 16 give 24.
    std::string out(in.size() + 8, '\0');
    int written = 0;
    int last = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    // Update may hold back the last block, so Final appends at dst + written. When deciphering,
    // Final also checks the padding, and that is where a wrong key normally shows.
    if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), dst + written, &last) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + last));
    return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Standard alphabet with "=" padding; white space anywhere is skipped.
std::optional<std::string> DecodeBase64(std::string_view text, std::string* error) {
    if (text.size() > kMaxBytes) {
        if (error) *error = "too long to be a save";
        return std::nullopt;
    }
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!IsSpace(c)) compact.push_back(c);
    }
    if (compact.size() % 4 != 0) {
        if (error) *error = "not Base64: its length is not a multiple of 4";
        return std::nullopt;
    }
    // Counts at most two signs. A third one stays among the letters and fails the check below, so
    // "A===" is refused.
    size_t padding = 0;
    while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=') ++padding;
    for (size_t i = 0; i + padding < compact.size(); ++i) {
        if (!IsBase64Letter(compact[i])) {
            // The position counts in the text without its white space, not in the original input.
            if (error) *error = "not Base64: unexpected character at " + std::to_string(i);
            return std::nullopt;
        }
    }
    std::string out(compact.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(compact.data()),
                            static_cast<int>(compact.size()));
    if (n < 0) {
        if (error) *error = "not Base64";
        return std::nullopt;
    }
    // EVP_DecodeBlock returns three bytes for each group of four letters and counts padding as
    // zero bytes. "TQ==" gives n = 3 and padding = 2, which leaves the one real byte.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

std::string EncodeBase64(std::string_view bytes) {
    // The extra byte takes the terminating NUL that EVP_EncodeBlock writes but leaves out of its
    // count: 8 bytes need 12 letters, so 13 are reserved and 12 kept.
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

// Set during static initialisation, so the initialiser of a static object in another source file
// can't rely on it.
std::string Encryption::hash = PassphraseFromEnvironment();

void Encryption::UsePassphraseSetting(const engine::SettingsStore& settings) {
    const char* v = std::getenv(kPassphraseVariable);
    if (v && *v) return;
    std::string fromSettings = settings.GetString(kPassphraseSetting);
    // An empty or absent setting keeps the passphrase chosen at start.
    if (!fromSettings.empty()) hash = std::move(fromSettings);
}

std::optional<std::string> Encryption::Encrypt(std::string_view input, std::string* error) {
    // Its Base64 text must stay within what Decrypt takes, or the save could never be read back.
    constexpr size_t kMaxPlain = kMaxBytes / 4 * 3 - 8;
    // The limit works out at 201326584 bytes. Padding adds 8, and the resulting 201326592 bytes
    // become exactly 268435456 letters, which is kMaxBytes and still accepted by DecodeBase64.
    if (input.size() > kMaxPlain) {
        if (error) {
            *error = "the text is " + std::to_string(input.size()) + " bytes, more than the " +
                     std::to_string(kMaxPlain) + " a save file can hold";
        }
        return std::nullopt;
    }
    std::optional<std::string> cipher = Cipher(input, true);
    if (!cipher) {
        if (error) *error = "the cipher library failed";
        return std::nullopt;
    }
    return EncodeBase64(*cipher);
}

std::optional<std::string> Encryption::Decrypt(std::string_view input, std::string* error) {
    std::optional<std::string> cipher = DecodeBase64(input, error);
    if (!cipher) return std::nullopt;
    // Padding makes even an empty text one full block, so Encrypt never produces zero bytes.
    if (cipher->empty() || cipher->size() % 8 != 0) {
        if (error)
            *error = "not a cipher text: " + std::to_string(cipher->size()) +
                     " bytes is no whole number of blocks";
        return std::nullopt;
    }
    std::optional<std::string> plain = Cipher(*cipher, false);
    if (!plain && error) *error = "does not decipher: bad padding (a damaged file or another passphrase)";
    return plain;
}

// Takes the plain record text, because LocalSaveFile enciphers it itself. No KnownGoodSaves is set
// on this temporary object, so the file being replaced is deciphered and parsed in full on each
// call.
LocalSaveFile::WriteOutcome Encryption::WriteToFile(std::string_view NomeDoArquivo, std::string_view json) {
    return LocalSaveFile(LocalSaveFile::PathFor(NomeDoArquivo)).Write(json);
}

LocalSaveFile::ReadOutcome Encryption::ReadFromFile(std::string_view NomeDoArquivo) {
    return LocalSaveFile(LocalSaveFile::PathFor(NomeDoArquivo)).Read();
}

}  // namespace Save
