#pragma once
// The master server interface of the legacy multiplayer layer. Its connection comes with
// the network; until then it has none to close or update.

#include "Runtime/Core/BaseClasses/GameManager.h"

class MasterServerInterface : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(MasterServerInterface, GlobalGameManager)
public:
    explicit MasterServerInterface(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
