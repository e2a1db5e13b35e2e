/*
 * Builds the shuffled keys of a deal: pairs are taken from a cycle of kinds, then read through a
 * random order. With 12 cells and itemRepeat 4 there are 3 kinds, listed 10, 10, 11, 11, 12, 12,
 * 10, 10 and so on.
 */
#include "board/deal_keys.h"

#include "board/random_source.h"

namespace board {

std::vector<int> DealKeys(int totalColumn, int totalRow, int itemRepeat) {
    const int cells = totalColumn * totalRow;
    const int kinds = cells / itemRepeat + (cells % itemRepeat != 0 ? 1 : 0);
    const std::vector<int> order = RandomIndex(cells);
    std::vector<int> keys;
    for (int b = 0; static_cast<int>(keys.size()) < cells; b = (b + 1) % kinds) {
        keys.push_back(10 + b);
        keys.push_back(10 + b);
    }
    std::vector<int> arrayKeyObject(static_cast<size_t>(cells));
    for (int j = 0; j < cells; ++j) {
        arrayKeyObject[static_cast<size_t>(j)] =
            keys[static_cast<size_t>(order[static_cast<size_t>(j)])];
    }
    return arrayKeyObject;
}

}  // namespace board
