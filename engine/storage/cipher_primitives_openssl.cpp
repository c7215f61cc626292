/*
 * Derives keys and runs AES-256-CBC by calling libcrypto through a table of function pointers
 * filled at run time. Both operations first ask Crypto() for that table, and a null table becomes
 * false, the same answer as a failed library call. The table is the one thing calls share: each
 * AES call makes and frees its own context. With __EMSCRIPTEN__ defined the whole body drops out.
 */
#ifndef __EMSCRIPTEN__
// OpenSSL's libcrypto, opened with the first use of the cipher: most runs never use it.
#include <openssl/evp.h>

#include <cstring>
#include <memory>

#include "engine/platform/on_demand_library.hpp"
#include "engine/storage/cipher_primitives.hpp"

// One function a line: the formatter lays a long macro list out differently on each run.
// clang-format off
#define SCRIBBALL_CRYPTO_FUNCTIONS(F) \
  F(PKCS5_PBKDF2_HMAC)           \
  F(EVP_sha1)                    \
  F(EVP_aes_256_cbc)             \
  F(EVP_CIPHER_CTX_new)          \
  F(EVP_CIPHER_CTX_free)         \
  F(EVP_CipherInit_ex)           \
  F(EVP_CIPHER_CTX_set_padding)  \
  F(EVP_CipherUpdate)            \
  F(EVP_CipherFinal_ex)
// clang-format on

namespace engine::cipher_primitives {

namespace {

// The same macro list makes the slots here and the symbol entries in Crypto(), so a function added
// to the list appears in both.
struct CryptoLibrary {
  SCRIBBALL_CRYPTO_FUNCTIONS(SCRIBBALL_LIBRARY_SLOT)
};

// The static is initialised once, on the first call, even with several threads. Its result is kept
// for the process, so after a failed load later calls get null without another attempt.
const CryptoLibrary* Crypto() {
  static const auto crypto =
      OpenOnDemand<CryptoLibrary>("libcrypto.so.3", [](CryptoLibrary& table) {
        return std::vector<LibrarySymbol>{SCRIBBALL_CRYPTO_FUNCTIONS(SCRIBBALL_LIBRARY_ENTRY)};
      });
  return crypto.get();
}

}  // namespace

bool Pbkdf2HmacSha1(const std::string& password, const std::string& salt, int iterations,
                    unsigned char* out, size_t length) {
  const CryptoLibrary* c = Crypto();
  return c && c->PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                   reinterpret_cast<const unsigned char*>(salt.data()),
                                   static_cast<int>(salt.size()), iterations, c->EVP_sha1(),
                                   static_cast<int>(length), out) == 1;
}

bool Aes256Cbc(const unsigned char key[32], const unsigned char iv[16], const std::string& in,
               std::string& out, bool encipher) {
  const CryptoLibrary* c = Crypto();
  if (!c || in.size() % 16 != 0) return false;
  std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(c->EVP_CIPHER_CTX_new(),
                                                                 c->EVP_CIPHER_CTX_free);
  // Padding is on by default in OpenSSL, so it is switched off before any data goes in.
  if (!ctx ||
      c->EVP_CipherInit_ex(ctx.get(), c->EVP_aes_256_cbc(), nullptr, key, iv, encipher ? 1 : 0) !=
          1 ||
      c->EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
    return false;
  // EVP_CipherUpdate may in general write up to one block more than its input, hence the 16 spare
  // bytes; the resize below trims them to what was written.
  out.assign(in.size() + 16, '\0');
  int written = 0, last = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (c->EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(in.data()),
                          static_cast<int>(in.size())) != 1 ||
      c->EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1)
    return false;
  out.resize(static_cast<size_t>(written + last));
  return true;
}

void Wipe(void* bytes, size_t length) {
  explicit_bzero(bytes, length);  // not left out as a store nothing reads
}

}  // namespace engine::cipher_primitives
#endif
