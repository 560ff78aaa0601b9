#include "Runtime/Shaders/ScriptMapper.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(ScriptMapper, nullptr, nullptr, nullptr);
