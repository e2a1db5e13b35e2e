/*
 * Keeps the entries per key in a plain vector that is searched linearly, so the order of first use
 * survives additions and removals.
 */
#include "board/object_key_indexes.h"

#include <algorithm>

namespace board {

ObjectKeyIndex* ObjectKeyIndexes::Find(int key) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [key](const ObjectKeyIndex& e) { return e.Key == key; });
    return it == entries_.end() ? nullptr : &*it;
}

const ObjectKeyIndex* ObjectKeyIndexes::Find(int key) const {
    return const_cast<ObjectKeyIndexes*>(this)->Find(key);
}

// The reference points into the vector, so adding another new key or removing one can invalidate
// it.
ObjectKeyIndex& ObjectKeyIndexes::GetOrAdd(int key) {
    if (ObjectKeyIndex* found = Find(key)) return *found;
    entries_.push_back(ObjectKeyIndex{key, {}, {}});
    return entries_.back();
}

void ObjectKeyIndexes::Remove(int key) {
    std::erase_if(entries_, [key](const ObjectKeyIndex& e) { return e.Key == key; });
}

}  // namespace board
