#pragma once
// The operation behind OrmelEngine.AssetBundleCreateRequest: the creation of a bundle in the
// background. It holds the bundle once made and whether the bundle's compatibility with
// this player is to be checked. Nothing in the player creates bundles from downloads yet;
// the script API only reads and clears these two fields.

#include <atomic>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Jobs/AsyncOperation.h"

class AssetBundleCreateRequestOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return ReadDone(); }
    float GetProgress() const override { return ReadProgress(); }

    // The bundle's instance identifier; 0 while there is none.
    InstanceID GetAssetBundle() const { return m_AssetBundle.load(std::memory_order_acquire); }
    // Any thread: the bundle is made, the operation done.
    void Complete(InstanceID assetBundle)
    {
        m_AssetBundle.store(assetBundle, std::memory_order_release);
        SetProgress(1.0f);
        MarkDone();
    }

    bool GetCompatibilityChecks() const { return m_CompatibilityChecks.load(std::memory_order_acquire); }
    void DisableCompatibilityChecks() { m_CompatibilityChecks.store(false, std::memory_order_release); }

private:
    std::atomic<InstanceID> m_AssetBundle{0};
    std::atomic<bool> m_CompatibilityChecks{true};
};
