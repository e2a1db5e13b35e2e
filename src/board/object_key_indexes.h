#pragma once

#include <vector>

#include "board/records.h"

namespace board {

// Picture key to its tiles, walked in the order in which keys were first met.
class ObjectKeyIndexes {
  public:
    using Entries = std::vector<ObjectKeyIndex>;

    ObjectKeyIndex* Find(int key);
    const ObjectKeyIndex* Find(int key) const;
    // The entry of the key, appended at the end when the key is new.
    ObjectKeyIndex& GetOrAdd(int key);
    // Removes the key; the others keep their order.
    void Remove(int key);

    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }
    Entries::iterator begin() { return entries_.begin(); }
    Entries::iterator end() { return entries_.end(); }
    Entries::const_iterator begin() const { return entries_.begin(); }
    Entries::const_iterator end() const { return entries_.end(); }

  private:
    Entries entries_;
};

}  // namespace board
