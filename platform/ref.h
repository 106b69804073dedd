// Counted objects. The count lives in the object, so a plain pointer can always be made a Ref
// again. Single-threaded: none of this may be used from an event's notify function.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

template <typename T>
class Weak;

class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void AddRef() const { ++references_; }
  void Release() const {
    if (--references_ == 0) Destroy();
  }

 protected:
  RefCounted() = default;
  virtual ~RefCounted();

 private:
  template <typename T>
  friend class Weak;
  template <typename T, typename... Arguments>
  friend auto MakeRef(Arguments&&... arguments);

  // Outlives the object for as long as a Weak remembers it.
  struct Witness {
    uint32_t holders;
    bool alive;
  };

  void Destroy() const;
  Witness* AcquireWitness() const;
  static void ReleaseWitness(Witness* witness);

  // Starts at one, which MakeRef takes over, so a constructor may hold and drop a Ref to itself.
  mutable uint32_t references_ = 1;
  mutable Witness* witness_ = nullptr;
};

// Keeps an object alive.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <typename U>
  requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() {
    if (object_) object_->Release();
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const Ref& other) const { return object_ == other.object_; }
  bool operator==(const T* other) const { return object_ == other; }
  bool operator==(std::nullptr_t) const { return object_ == nullptr; }

 private:
  T* object_ = nullptr;
};

// The only way to create a counted object.
template <typename T, typename... Arguments>
auto MakeRef(Arguments&&... arguments) {
  Ref<T> ref(new T(std::forward<Arguments>(arguments)...));
  --static_cast<const RefCounted&>(*ref).references_;
  return ref;
}

// Remembers an object without keeping it alive. It reads null from the moment the last Ref goes,
// before any destructor runs.
template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* object) : object_(object), witness_(object ? object->AcquireWitness() : nullptr) {}
  template <typename U>
  requires std::convertible_to<U*, T*> Weak(const Ref<U>& ref) : Weak(ref.get()) {}
  Weak(const Weak& other) : object_(other.object_), witness_(other.witness_) {
    if (witness_) ++witness_->holders;
  }
  Weak& operator=(Weak other) noexcept {
    std::swap(object_, other.object_);
    std::swap(witness_, other.witness_);
    return *this;
  }
  ~Weak() { RefCounted::ReleaseWitness(witness_); }

  T* get() const { return witness_ && witness_->alive ? object_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }
  Ref<T> Lock() const { return get(); }

 private:
  T* object_ = nullptr;
  RefCounted::Witness* witness_ = nullptr;
};
