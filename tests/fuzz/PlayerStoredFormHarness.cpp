/*
 * Builds an empty table of the chosen form, fills it through ReadStoredForm and then follows the
 * references it holds, counting what it visits. The walk runs whether or not the read reported
 * going out of bounds, so the lookups also meet whatever a broken read left behind.
 * ReadTaggedPlayerStoredForm only takes the form byte off the front; the bounds flag and the
 * counts come back together in the report.
 */
#include "tests/fuzz/PlayerStoredFormHarness.h"

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "tests/fuzz/StoredFormSupport.h"

namespace
{
void WalkBundle(const AssetBundle& bundle, PlayerStoredFormReport& report)
{
    for (const auto& [name, info] : bundle.m_Container)
    {
        AssetBundle::range range = bundle.GetPathRange(name);
        for (auto it = range.first; it != range.second; ++it)
            PPtrToObject(it->second.asset.GetInstanceID());
        if (bundle.LoadPreloadRange(info))
            ++report.stretchesInside;
        ++report.elements;
    }
    // The main asset is no container entry, so it can add to stretchesInside but not to elements:
    // a bundle of two entries can report three stretches.
    if (bundle.LoadPreloadRange(bundle.m_MainAsset))
        ++report.stretchesInside;
}

void WalkResources(ResourceManager& manager, PlayerStoredFormReport& report)
{
    for (const auto& [path, asset] : manager.GetContainer())
    {
        manager.GetPathRange(path);
        manager.PreloadDependencies(asset.GetInstanceID());
        ++report.elements;
    }
    for (const ResourceManager::Dependency& record : manager.GetDependentAssets())
    {
        manager.PreloadDependencies(record.m_Object.GetInstanceID());
        ++report.elements;
    }
}
}

PlayerStoredFormReport ReadPlayerStoredForm(PlayerStoredForm form, const uint8_t* data, size_t size)
{
    PlayerStoredFormReport report;
    switch (form)
    {
        case kStoredAssetBundle:
        {
            AssetBundle bundle(kMemBaseObject);
            report.outOfBounds = ReadStoredForm(bundle, data, size);
            WalkBundle(bundle, report);
            break;
        }
        case kStoredPreloadData:
        {
            PreloadData preload(kMemBaseObject);
            report.outOfBounds = ReadStoredForm(preload, data, size);
            for (const PPtr<Object>& asset : preload.m_Assets)
            {
                PPtrToObject(asset.GetInstanceID());
                ++report.elements;
            }
            break;
        }
        default:
        {
            ResourceManager manager(kMemBaseObject);
            report.outOfBounds = ReadStoredForm(manager, data, size);
            WalkResources(manager, report);
            break;
        }
    }
    return report;
}

PlayerStoredFormReport ReadTaggedPlayerStoredForm(const uint8_t* data, size_t size)
{
    if (size == 0)
        return PlayerStoredFormReport();
    // A first byte of 7 gives 7 % 3 = 1, the preload data. An input of one byte is still read, as
    // a form of size 0.
    return ReadPlayerStoredForm((PlayerStoredForm)(data[0] % kPlayerStoredFormCount), data + 1, size - 1);
}
