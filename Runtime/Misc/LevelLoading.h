#pragma once
// Level loads. The loading thread reads a level's shared assets and the level's objects;
// the main thread then integrates them by the load's mode: a single load replaces the
// scene (unload, activation, unused-asset collection, the after-level-load pass, the
// quality level applied again, "OnLevelWasLoaded"), an additive load adds to it, and the
// main-data load is the first load of the process.

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Scene/ObjectActivationQueue.h"

enum LevelLoadMode
{
    kLevelLoadSingle = 0,
    kLevelLoadAdditive = 1,
    kLevelLoadMainData = 2
};

class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    // An empty level path makes an operation that only loads the shared assets' preload
    // list.
    PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath, int levelIndex,
                          LevelLoadMode mode, bool mustCompleteNextFrame);

    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation.load(std::memory_order_acquire); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow, std::memory_order_release); }

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() const override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() const override { return m_MustCompleteNextFrame; }

    int GetLevelIndex() const { return m_LevelIndex; }
    const std::string& GetLevelPath() const { return m_LevelPath; }
    const std::string& GetSharedAssetsPath() const { return m_SharedAssetsPath; }
    LevelLoadMode GetMode() const { return m_Mode; }
    ObjectActivationQueue& GetActivationQueue() { return m_ActivationQueue; }
    // The shared assets' preload list, read by Perform.
    const std::vector<InstanceID>& GetPreloadIds() const { return m_PreloadIds; }
    // Set by Perform when the level file could not be opened as a serialized file.
    bool IsLevelUnreadable() const { return m_LevelUnreadable.load(std::memory_order_acquire); }

private:
    // The loadable objects of the level file to load, in file order; false when the file
    // cannot be opened.
    bool ChooseLevelObjects(std::vector<LocalIdentifierInFile>& chosen);

    std::atomic<bool> m_AllowSceneActivation{true};
    std::atomic<bool> m_LevelUnreadable{false};
    std::vector<InstanceID> m_PreloadIds;
    int m_LevelIndex;
    std::string m_LevelPath;
    std::string m_SharedAssetsPath;
    LevelLoadMode m_Mode;
    bool m_MustCompleteNextFrame;
    ObjectActivationQueue m_ActivationQueue;
    float m_Progress = 0.0f;
};

// A new level operation, queued; the caller owns the returned reference.
PreloadLevelOperation* CreateLevelLoadOperation(const std::string& levelPath, const std::string& sharedAssetsPath,
                                                int levelIndex, LevelLoadMode mode, bool mustCompleteNextFrame);

// What the player remembers about the loaded level.
struct LevelLoadState
{
    // Build index of the loaded level; -1 before any, and for a level from an asset bundle.
    int currentLevel = -1;
    bool loadedFromBundle = false;
    // Registered by DontDestroyOnLoad, in registration order.
    std::vector<InstanceID> keepAcrossLoads;
    std::string loadedLevelName;
    // The bundle level being loaded; becomes loadedLevelName when it integrates.
    std::string pendingLevelName;
};
LevelLoadState& GetLevelLoadState();
// Empties keepAcrossLoads, makes level current and forgets bundle levels.
void ResetLevelLoadState(int level);
// Keeps the object, and every object it holds, across single loads (0 for no object is
// kept as an entry that the next single load drops).
void DontDestroyOnLoad(Object* object);

// Main thread, from the operation's integration.
void IntegrateLevel(PreloadLevelOperation& operation);
// Destroys the scene's game objects (those neither read from a file nor DontSave) and the
// per-scene managers, then prints "UnloadTime: %f ms\n".
void UnloadScene();
// The end of a single load: unused assets collected, the after-level-load delayed calls,
// the current quality level applied again.
void AfterLevelLoad();
