/*
 * Registers the asset's class and passes construction straight to the text-asset base.
 */
#include "Runtime/Shaders/CGProgram.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

CGProgram::CGProgram(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode)
{
}

CGProgram::~CGProgram() = default;

ORMEL_IMPLEMENT_CLASS(CGProgram, nullptr, nullptr, nullptr);
