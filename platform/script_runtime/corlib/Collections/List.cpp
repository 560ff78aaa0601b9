// The list instances that the runtime needs before any C++ code has named them, so
// that MakeGenericType finds them.
#include "platform/script_runtime/corlib/Collections/List.h"

namespace brevix {

// The serializer reads these by offset.
static_assert(offsetof(List<int32_t>, _items) == 16);
static_assert(offsetof(List<int32_t>, _size) == 24);
static_assert(offsetof(List<String*>, _items) == 16);

BREVIX_GENERIC_INSTANCE(List<int32_t>)
BREVIX_GENERIC_INSTANCE(List<float>)
BREVIX_GENERIC_INSTANCE(List<String*>)
BREVIX_GENERIC_INSTANCE(List<Object*>)
BREVIX_GENERIC_INSTANCE(List<bool>)

} // namespace brevix
