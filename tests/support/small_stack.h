#pragma once
// Runs work on a thread with a small stack, so that a walk whose stack grows with its input's nesting fails at a
// depth a test reaches quickly, and fails the same way in every build.

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace small_stack {

// One megabyte: room for any walk that keeps its own stack, far too little for one call per level of a text
// nested 20,000 deep.
inline constexpr std::size_t BYTES = std::size_t{1} << 20;

inline void run(const std::function<void()>& work, std::size_t bytes = BYTES) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread;
  auto start = [](void* w) -> void* {
    (*static_cast<const std::function<void()>*>(w))();
    return nullptr;
  };
  pthread_create(&thread, &attributes, start, const_cast<std::function<void()>*>(&work));
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

}  // namespace small_stack
