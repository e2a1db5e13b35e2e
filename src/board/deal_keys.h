#pragma once

#include <vector>

namespace board {

// The picture keys of a fresh deal, one per cell in cell-index order: keys 10, 11, ... in
// pairs, cells / itemRepeat pictures (one more when that leaves a remainder), laid out by
// a random permutation. Every key occurs an even number of times.
std::vector<int> DealKeys(int totalColumn, int totalRow, int itemRepeat);

}  // namespace board
