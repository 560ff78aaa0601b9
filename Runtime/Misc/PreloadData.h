#pragma once
// The small asset that lists the objects a level or a bundle wants loaded first: the
// loading thread reads it from a level's shared assets (local identifier 1) and loads
// those objects before the level's own.

#include <vector>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"

class PreloadData : public NamedObject
{
    ORMEL_DECLARE_OBJECT(PreloadData, NamedObject)
    ORMEL_DECLARE_SERIALIZE(PreloadData)
public:
    explicit PreloadData(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : NamedObject(label, mode) {}

    // It lists everything a level needs: following it would keep all of it alive.
    bool SkipInUnusedAssetScan() const override { return true; }

    // Stored.
    std::vector<PPtr<Object>> m_Assets;
};
