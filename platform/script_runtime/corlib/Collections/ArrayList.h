#pragma once
// System.Collections.ArrayList: a growable array of objects, and the non-generic list
// interface IList it answers (with ICollection and IEnumerable), through which the engine
// reads the lists scripts hand it. The storage and its editing are List<object>'s; the
// interface's Add answers the index the item went to, its Remove nothing.
#include "platform/script_runtime/corlib/Collections/Hashtable.h"
#include "platform/script_runtime/corlib/Collections/List.h"

namespace brevix {

struct IList : Object {
    BREVIX_CLASS(IList)
};

struct ArrayList : List<Object*> {
    using Store = List<Object*>;

    // A new list with its constructor run.
    static ArrayList* Create(int32_t capacity = 0) { return NewWithCapacity<ArrayList>(capacity); }

    int32_t Add(Object* item) {
        Store::Add(item);
        return _size - 1;
    }
    // The first equal item, when there is one.
    void Remove(Object* item) { Store::Remove(item); }

    BREVIX_CLASS(ArrayList)
};

} // namespace brevix
