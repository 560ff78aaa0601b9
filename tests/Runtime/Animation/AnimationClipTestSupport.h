#pragma once
// What the clip tests share: the animators that received "OnDidModifyMotion", in order.

#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"

std::vector<InstanceID>& MotionModifiedReceivers();
