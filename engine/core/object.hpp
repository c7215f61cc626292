#pragma once
// Engine objects and the two kinds of reference to them.
//
// Every engine object is owned through a std::shared_ptr by its owner (scene, scene
// object, resource cache). Destroying marks it dead at once; its memory goes when the
// last owner lets go. Ref<T> does not own: held() says it was ever assigned, alive()
// that the object still exists and is not destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class TypeInfo;

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;

  uint64_t GetInstanceID() const { return id_; }
  bool IsDestroyed() const { return destroyed_; }

  // The reflection description of the object's most derived class, or null for
  // classes that describe nothing.
  virtual const TypeInfo* GetTypeInfo() const { return nullptr; }

  // Marks the object destroyed. Scene objects and components use Runtime::Destroy,
  // which also takes them out of the frame loop; this is the bare flag.
  void MarkDestroyed() { destroyed_ = true; }

 private:
  uint64_t id_;
  bool destroyed_ = false;
};

// A non-owning reference with the held/alive distinction.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                              // NOLINT
  Ref(const std::shared_ptr<T>& p) : ptr_(p), held_(p != nullptr) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const std::shared_ptr<U>& p) : ptr_(std::shared_ptr<T>(p)), held_(p != nullptr) {}  // NOLINT
  Ref(T* raw) { Assign(raw); }                                                            // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.weak()), held_(o.held()) {}  // NOLINT

  // Ever assigned a non-null object (it may be destroyed since).
  bool held() const { return held_; }
  // The object exists and has not been destroyed.
  bool alive() const {
    auto p = ptr_.lock();
    return p && !p->IsDestroyed();
  }
  // The object, or null when it is not alive.
  T* get() const {
    auto p = ptr_.lock();
    return (p && !p->IsDestroyed()) ? p.get() : nullptr;
  }
  // The object while its memory exists, destroyed or not.
  T* peek() const { return ptr_.lock().get(); }
  std::shared_ptr<T> lock() const { return ptr_.lock(); }
  const std::weak_ptr<T>& weak() const { return ptr_; }

  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return alive(); }
  bool operator==(const Ref& o) const { return peek() == o.peek() && held_ == o.held_; }
  bool operator==(const T* o) const { return get() == o; }

  void reset() {
    ptr_.reset();
    held_ = false;
  }

 private:
  void Assign(T* raw) {
    if (!raw) return;
    held_ = true;
    // Objects not owned through a shared_ptr cannot be tracked: held, never alive.
    std::shared_ptr<Object> base = static_cast<Object*>(raw)->weak_from_this().lock();
    if (base) ptr_ = std::shared_ptr<T>(base, raw);
  }

  std::weak_ptr<T> ptr_;
  bool held_ = false;
};

}  // namespace engine
