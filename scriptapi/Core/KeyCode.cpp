/*
 * Registers KeyCode with the script runtime by expanding the header's key list into one 64-bit
 * constant for each entry.
 */
#include "scriptapi/Core/KeyCode.h"

#include "scriptapi/Core/CoreCommon.h"

#define ORMEL_KEY_CODE_CONSTANT(name, value) \
    d.AddConstant(#name, ::brevix::TypeOf<OrmelEngine::KeyCode>(), static_cast<int64_t>(value));
BREVIX_DEFINE_ENUM(OrmelEngine::KeyCode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "KeyCode")
{
    ORMEL_KEY_CODES(ORMEL_KEY_CODE_CONSTANT)
}
#undef ORMEL_KEY_CODE_CONSTANT
