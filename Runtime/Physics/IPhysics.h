#pragma once
// The module interface lives with the module registry, below the areas that call it.
#include "Runtime/Misc/IPhysics.h"
