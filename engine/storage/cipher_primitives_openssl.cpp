/*
 * Outside Emscripten builds, supplies key derivation, AES-256-CBC and memory wiping through
 * OpenSSL. The three functions share no state: each cipher call makes its own context and frees it
 * on return. Failures come back as false, and the caller turns them into errors.
 */
#ifndef __EMSCRIPTEN__
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

#include "engine/storage/cipher_primitives.hpp"

namespace engine::cipher_primitives {

bool Pbkdf2HmacSha1(const std::string& password, const std::string& salt, int iterations,
                    unsigned char* out, size_t length) {
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                           reinterpret_cast<const unsigned char*>(salt.data()),
                           static_cast<int>(salt.size()), iterations, EVP_sha1(),
                           static_cast<int>(length), out) == 1;
}

bool Aes256Cbc(const unsigned char key[32], const unsigned char iv[16], const std::string& in,
               std::string& out, bool encipher) {
  // Padding is switched off below, so only whole 16-byte blocks can be processed.
  if (in.size() % 16 != 0) return false;
  std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(),
                                                                 EVP_CIPHER_CTX_free);
  if (!ctx ||
      EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv, encipher ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
    return false;
  // One block of slack for the library to write into; 32 bytes in give a 48-byte buffer, cut to
  // the 32 written at the end.
  out.assign(in.size() + 16, '\0');
  int written = 0, last = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1)
    return false;
  out.resize(static_cast<size_t>(written + last));
  return true;
}

void Wipe(void* bytes, size_t length) {
  OPENSSL_cleanse(bytes, length);
}

}  // namespace engine::cipher_primitives
#endif
