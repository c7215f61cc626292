/*
 * Gives each object a unique id from an atomic counter starting at 1.
 */
#include "engine/core/object.hpp"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : id_(nextId.fetch_add(1)) {}
Object::~Object() = default;

}  // namespace engine
