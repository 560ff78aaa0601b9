// The dictionary instances that the runtime needs before any C++ code has named them,
// so that MakeGenericType finds them.
#include "platform/script_runtime/corlib/Collections/Dictionary.h"

namespace brevix {

BREVIX_GENERIC_INSTANCE(Dictionary<String*, Object*>)
BREVIX_GENERIC_INSTANCE(Dictionary<String*, String*>)
BREVIX_GENERIC_INSTANCE(Dictionary<String*, int32_t>)
BREVIX_GENERIC_INSTANCE(Dictionary<int32_t, Object*>)

} // namespace brevix
