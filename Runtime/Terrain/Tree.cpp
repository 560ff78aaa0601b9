#include "Runtime/Terrain/Tree.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(Tree, nullptr, nullptr, nullptr);
