#pragma once
#include <string>

namespace quirandel::server {

// Passwords kept only as a salted, memory-hard hash (Argon2id from libsodium), and the random
// session tokens, which are kept only as their digests.
class PasswordHash {
public:
    // Initialises libsodium; false when it can't.
    static bool Init();
    // The encoded hash with its salt and costs; empty when memory ran out.
    static std::string Hash(const std::string& password);
    static bool Verify(const std::string& encoded, const std::string& password);
    // A new random token (64 hex digits) and the digest under which it is stored.
    static std::string NewToken();
    static std::string TokenDigest(const std::string& token);
};

}  // namespace quirandel::server
