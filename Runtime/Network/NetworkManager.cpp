#include "Runtime/Network/NetworkManager.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(NetworkManager, nullptr, nullptr, nullptr);
