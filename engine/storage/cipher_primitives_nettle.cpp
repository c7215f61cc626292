/*
 * Provides the key derivation, block cipher and wiping with Nettle, compiled only for Emscripten.
 */
#ifdef __EMSCRIPTEN__
#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/pbkdf2.h>

#include <cstring>

#include "engine/storage/cipher_primitives.hpp"

namespace engine::cipher_primitives {

bool Pbkdf2HmacSha1(const std::string& password, const std::string& salt, int iterations,
                    unsigned char* out, size_t length) {
  // Checked before the cast, which would turn -1 into over four billion rounds.
  if (iterations <= 0) return false;
  pbkdf2_hmac_sha1(password.size(), reinterpret_cast<const uint8_t*>(password.data()),
                   static_cast<unsigned>(iterations), salt.size(),
                   reinterpret_cast<const uint8_t*>(salt.data()), length, out);
  return true;
}

bool Aes256Cbc(const unsigned char key[32], const unsigned char iv[16], const std::string& in,
               std::string& out, bool encipher) {
  if (in.size() % AES_BLOCK_SIZE != 0) return false;
  aes256_ctx ctx;
  // Nettle overwrites the chaining block as it goes, so it works on a copy of the caller's iv.
  uint8_t chain[AES_BLOCK_SIZE];
  std::memcpy(chain, iv, sizeof chain);
  // This clears out before in is read, so the two must be different strings.
  out.assign(in.size(), '\0');
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  const auto* i = reinterpret_cast<const uint8_t*>(in.data());
  if (encipher) {
    aes256_set_encrypt_key(&ctx, key);
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes256_encrypt), AES_BLOCK_SIZE, chain,
                in.size(), o, i);
  } else {
    aes256_set_decrypt_key(&ctx, key);
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes256_decrypt), AES_BLOCK_SIZE, chain,
                in.size(), o, i);
  }
  // The context holds the expanded key, from which the key itself can be recovered.
  Wipe(&ctx, sizeof ctx);
  return true;
}

void Wipe(void* bytes, size_t length) {
  // Volatile keeps the compiler from dropping these writes as having no effect.
  volatile unsigned char* p = static_cast<volatile unsigned char*>(bytes);
  while (length--) *p++ = 0;
}

}  // namespace engine::cipher_primitives
#endif
