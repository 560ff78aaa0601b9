#include "Runtime/Audio/AudioManager.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(AudioManager, nullptr, nullptr, nullptr);
