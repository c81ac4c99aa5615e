// The save file's reader, from Base64 text to a record, on any input. An input whose first byte
// is odd is taken as a plain text that is enciphered first, with white space sprinkled into the
// Base64, so the fuzzer also reaches the deciphering and JSON steps behind the padding check.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "save/Encryption.h"
#include "save/SaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string fileText = rest;
    if (data[0] & 1) {
        std::optional<std::string> cipher = Save::Encryption::Encrypt(rest);
        if (!cipher) std::abort();
        fileText.clear();
        for (size_t i = 0; i < cipher->size(); ++i) {
            fileText += (*cipher)[i];
            if ((data[0] >> 1) && i % ((data[0] >> 1) + 1) == 0) fileText += (data[0] & 2) ? "\r\n" : " ";
        }
    }
    std::string error;
    std::optional<std::string> plain = Save::Encryption::Decrypt(fileText, &error);
    if ((data[0] & 1) && (!plain || *plain != rest)) std::abort();
    if (plain) Save::SaveJson::Read(*plain, &error);
    return 0;
}
