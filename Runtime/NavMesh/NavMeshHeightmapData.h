#pragma once
// A terrain a navigation mesh was baked over: its world position and its terrain data.

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"

class Object;

struct HeightmapData
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    PPtr<Object> terrainData;

    static const char* GetTypeString() { return "HeightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position");
        transfer.Transfer(terrainData, "terrainData");
    }
};
