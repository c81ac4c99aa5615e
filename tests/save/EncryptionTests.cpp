#include <gtest/gtest.h>

#include "RecordGenerator.h"
#include "save/Encryption.h"
#include "save/SaveJson.h"

using Save::Encryption;

namespace {

// Restores the passphrase after a test that changes it.
struct PassphraseGuard {
    std::string saved = Encryption::hash;
    ~PassphraseGuard() { Encryption::hash = saved; }
};

}  // namespace

// Expected texts from an independent implementation, with the shipped passphrase:
//   K=$(printf '%s' '5120967#?qrw' | openssl md5 | awk '{print $2}')   # 4141ab5282abba59649597248f388b9e
//   printf '%s' "$plain" | openssl enc -des-ede-ecb -K $K -nosalt -a -A
TEST(Encryption, enciphersAsOpenSslDoesWithTheShippedPassphrase) {
    PassphraseGuard guard;
    Encryption::hash = Encryption::kDefaultPassphrase;
    struct Case {
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"", "CeDZh23dxtY="},
        {"abcdefg", "vs1bxilZHEE="},                // 7 bytes: one block
        {"abcdefgh", "VX+T2tQiLzQJ4NmHbd3G1g=="},   // 8 bytes: a whole block of padding more
        {"Ação é pé", "sM5lJWXQY6wFs+REGkfyHQ=="},  // 13 UTF-8 bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encryption::Encrypt(c.plain).value_or("failed"), c.cipher) << c.plain;
        EXPECT_EQ(Encryption::Decrypt(c.cipher).value_or("failed"), c.plain) << c.cipher;
    }
}

TEST(Encryption, whiteSpaceInsideTheBase64IsIgnored) {
    EXPECT_EQ(Encryption::Decrypt(" VX+T2tQi\nLzQJ4N\r\nmHbd3G1g==\t\n").value_or("failed"), "abcdefgh");
}

TEST(Encryption, deciphersWhatItEnciphersForAnyText) {
    for (std::string s : {std::string(), std::string("Ciclano"), std::string(1000, 'x'),
                          std::string("\0\xff\x01", 3), std::string("Dados do piloto: ção, ñ, €")}) {
        std::optional<std::string> cipher = Encryption::Encrypt(s);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), (s.size() / 8 + 1) * 8 / 3 * 4 + ((s.size() / 8 + 1) * 8 % 3 ? 4 : 0));
        EXPECT_EQ(Encryption::Decrypt(*cipher).value_or("failed"), s);
    }
}

TEST(Encryption, anyGeneratedRecordTextDeciphersToItself) {
    RecordGenerator generator(7);
    for (int i = 0; i < 200; ++i) {
        const std::string text = Save::SaveJson::Write(generator.Next());
        std::optional<std::string> cipher = Encryption::Encrypt(text);
        ASSERT_TRUE(cipher);
        ASSERT_EQ(Encryption::Decrypt(*cipher).value_or("failed"), text);
    }
}

TEST(Encryption, textThatDoesNotDecipherSaysWhyInsteadOfGivingGarbage) {
    PassphraseGuard guard;
    const std::string cipher = *Encryption::Encrypt(Save::SaveJson::Write({}));
    struct Case {
        std::string input;
        const char* why;
    };
    const Case cases[] = {
        {"not base64!", "not Base64"},
        {"abc", "multiple of 4"},
        {"ab=c", "not Base64"},
        {"", "no whole number of blocks"},
        {"QUJD", "no whole number of blocks"},  // three bytes
        {"VX+T2tQiLzQ=", "padding"},            // the first block of "abcdefgh": its padding block is gone
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Encryption::Decrypt(c.input, &error)) << c.input;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.input << ": " << error;
    }
    Encryption::hash = "another passphrase";
    std::string error;
    std::optional<std::string> other = Encryption::Decrypt(cipher, &error);
    EXPECT_TRUE(!other || !Save::SaveJson::Read(*other)) << "a wrong passphrase must not yield a record";
}
