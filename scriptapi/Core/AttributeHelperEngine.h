#pragma once
// OrmelEngine.AttributeHelperEngine: what native code asks of a script component class when
// the component is added, read from the class's attributes below BrevixBehaviour.
#include "platform/script_runtime/corlib/Reflection.h"

namespace OrmelEngine
{
struct AttributeHelperEngine : brevix::Object
{
    // The outermost class from the one just below BrevixBehaviour down to `type` that
    // carries DisallowMultipleComponent itself; null when none does.
    static brevix::SystemType* GetParentTypeDisallowingMultipleInclusion(brevix::SystemType* type);
    // The component types that RequireComponent attributes of `klass` and its base classes
    // demand; null when there are none. A class directly below BrevixBehaviour with exactly
    // one such attribute gives that attribute's three types as they stand, nulls included.
    static brevix::Array<brevix::SystemType*>* GetRequiredComponents(brevix::SystemType* klass);
    static bool CheckIsEditorScript(brevix::SystemType* klass);
    BREVIX_CLASS(AttributeHelperEngine)
};
} // namespace OrmelEngine
