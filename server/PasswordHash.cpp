/*
 * Hashes and checks passwords with libsodium, and makes random tokens and their digests. Init()
 * must succeed first. Hash() and Verify() each hold one of four shared slots while libsodium
 * works, which caps the memory in use; the token functions need none.
 */
#include "server/PasswordHash.h"

#include <sodium.h>

#include <condition_variable>
#include <mutex>

namespace quirandel::server {

namespace {

// Each hash takes tens of megabytes; a burst of sign-ins waits here instead of exhausting memory.
class HashSlots {
public:
    void Take() {
        std::unique_lock lock(mutex_);
        // The condition is tested again after each wake-up, as another thread may have taken the
        // slot first.
        freed_.wait(lock, [this] { return free_ > 0; });
        --free_;
    }
    void Give() {
        {
            std::lock_guard lock(mutex_);
            ++free_;
        }
        freed_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    int free_ = 4;
};

HashSlots& Slots() {
    static HashSlots slots;
    return slots;
}

struct SlotGuard {
    SlotGuard() { Slots().Take(); }
    ~SlotGuard() { Slots().Give(); }
};

std::string Hex(const unsigned char* bytes, size_t n) {
    // sodium_bin2hex() also writes a closing NUL: 32 bytes need 65 characters, and pop_back()
    // leaves 64.
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

}  // namespace

bool PasswordHash::Init() { return sodium_init() >= 0; }

std::string PasswordHash::Hash(const std::string& password) {
    SlotGuard slot;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::string();
    return out;
}

bool PasswordHash::Verify(const std::string& encoded, const std::string& password) {
    // Text too long to be one of libsodium's encoded hashes is refused before a slot is taken.
    if (encoded.empty() || encoded.size() >= crypto_pwhash_STRBYTES) return false;
    SlotGuard slot;
    return crypto_pwhash_str_verify(encoded.c_str(), password.data(), password.size()) == 0;
}

std::string PasswordHash::NewToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string PasswordHash::TokenDigest(const std::string& token) {
    // No salt or key: one token must always give one digest, or the lookup would miss it.
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return Hex(digest, sizeof digest);
}

}  // namespace quirandel::server
