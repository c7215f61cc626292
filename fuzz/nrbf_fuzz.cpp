// The binary stream of store files: any input is read or turned away without reading
// out of bounds, and what is read writes back to a stream that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/storage/nrbf_string.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto value = engine::ReadNrbfString(input, &why);
  if (!value) {
    if (why.empty()) std::abort();
    return 0;
  }
  auto again = engine::ReadNrbfString(engine::WriteNrbfString(*value));
  if (!again || *again != *value) std::abort();
  return 0;
}
