// A function or a small lambda, such as [this] { Close(); }, held by value. Unlike std::function it
// never allocates, and a copy stays callable while the original's owner is destroyed.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

template <typename Signature>
class Callback;

template <typename Result, typename... Arguments>
class Callback<Result(Arguments...)> {
 public:
  Callback() = default;

  template <typename Function>
  requires(!std::is_same_v<Function, Callback> &&
           std::is_invocable_r_v<Result, const Function&, Arguments...>)
      Callback(Function function)  // NOLINT(google-explicit-constructor)
      : invoke_([](const void* stored, Arguments... arguments) -> Result {
          return (*static_cast<const Function*>(stored))(arguments...);
        }) {
    static_assert(sizeof(Function) <= sizeof(storage_) && std::is_trivially_copyable_v<Function>,
                  "capture at most three pointers or numbers");
    new (storage_) Function(function);
  }

  explicit operator bool() const { return invoke_ != nullptr; }
  Result operator()(Arguments... arguments) const { return invoke_(storage_, arguments...); }

 private:
  Result (*invoke_)(const void*, Arguments...) = nullptr;
  alignas(void*) std::byte storage_[3 * sizeof(void*)] = {};
};
