#pragma once
// Puts the elements of an array or list into a uniformly random order, in place, with the
// engine's shared generator (Fisher-Yates from the end: one draw per element but the first).

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/Random.h"

class ListShuffler {
 public:
  template <class T, std::size_t N>
  static void ShuffleArray(std::array<T, N>& array) {
    Shuffle(array.data(), static_cast<int>(N));
  }
  template <class T>
  static void ShuffleArray(std::vector<T>& array) {
    Shuffle(array.data(), static_cast<int>(array.size()));
  }
  template <class T>
  static void ShuffleList(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = engine::Random::Range(0, n);
      --n;
      T value = list[static_cast<std::size_t>(n)];
      list[static_cast<std::size_t>(n)] = list[static_cast<std::size_t>(k)];
      list[static_cast<std::size_t>(k)] = value;
    }
  }

 private:
  template <class T>
  static void Shuffle(T* items, int n) {
    while (n > 1) {
      const int k = engine::Random::Range(0, n);
      --n;
      std::swap(items[n], items[k]);
    }
  }
};
