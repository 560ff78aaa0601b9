#include "Runtime/Network/MasterServerInterface.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(MasterServerInterface, nullptr, nullptr, nullptr);
