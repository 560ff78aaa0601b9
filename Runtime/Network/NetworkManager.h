#pragma once
// The network manager of the legacy multiplayer layer. Its connections and settings come
// with the network; until then it has none to close or update.

#include "Runtime/Core/BaseClasses/GameManager.h"

class NetworkManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(NetworkManager, GlobalGameManager)
public:
    explicit NetworkManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
