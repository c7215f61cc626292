#pragma once
// The two cryptographic primitives the text cipher stands on, behind one interface:
// OpenSSL's libcrypto on desktops, Nettle in the web build (a fraction of its weight in a
// page). Both compute the same bytes; the cipher's known-answer tests hold for either.
#include <cstddef>
#include <string>

namespace engine::cipher_primitives {

// PBKDF2 with HMAC-SHA1: `length` key bytes into `out`. False when the library fails.
bool Pbkdf2HmacSha1(const std::string& password, const std::string& salt, int iterations,
                    unsigned char* out, size_t length);

// AES-256-CBC over whole 16-byte blocks, no padding added or removed. False when the
// library fails or the input is not whole blocks.
bool Aes256Cbc(const unsigned char key[32], const unsigned char iv[16], const std::string& in,
               std::string& out, bool encipher);

// Overwrites key material so it does not linger in memory.
void Wipe(void* bytes, size_t length);

}  // namespace engine::cipher_primitives
