/*
 * Carries a level load from the loading thread's reads to the main thread's integration. Perform
 * reads the shared assets and the chosen level objects into the operation's activation queue and
 * stops at 0.9 progress. IntegrateMainThread then wakes that queue in the way the load mode asks
 * for and marks the operation done. An operation without a level path ends inside Perform. The
 * static load state carries the current level, its bundle name and the kept objects from one load
 * to the next; Perform does not touch it.
 */
#include "Runtime/Misc/LevelLoading.h"

#include <chrono>
#include <set>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Misc/IAudio.h"
#include "Runtime/Misc/ILightmapMerging.h"
#include "Runtime/Misc/IProceduralTextureSystem.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/UnusedAssetCollection.h"
#include "Runtime/Scene/GameObjectQueries.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Core/Transfer/IDCollectorFunctor.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "platform/apple/Keyboard.h"

namespace
{
LevelLoadState s_LevelLoadState;

// Progress of the loading thread's reads: loaded objects over the total, scaled to 0.9.
const float kLoadedProgress = 0.9f;

// RegisterAll, then the level's activation. The path is known to the persistent manager
// from the loading thread's read; asking for its index adds it only when it is not.
void RegisterAndActivate(PersistentManager& manager, const std::string& path, ObjectActivationQueue& queue,
                         bool collectManagers)
{
    queue.RegisterAll();
    // An additive load passes false: ChooseLevelObjects has already left out its managers,
    // lightmap settings excepted.
    if (collectManagers)
        CollectAndCheckGlobalManagers(queue);
    manager.IndexForPath(path, true);
    manager.ActivateQueue(queue);
}

void RunAfterLevelLoadPassAndQuality()
{
    if (DelayedCallManager* delayedCalls = GetDelayedCallManagerPtr())
        delayedCalls->Update(DelayedCallManager::kAfterLoadingCompleted);
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings(-1, false);
}

void CallPhysicsAfterLoad()
{
    if (Object* physics = GetManagerFromContext(kPhysicsManagerSlot))
        physics->AfterLoad(kAfterLoadDefault);
}

// The loaded level's lightmaps join the scene's (behind them, its renderers' indices moved
// along) and its lightmap settings leave; the scene keeps its own.
void MergeLightmapSettings(ObjectActivationQueue& queue, Object* current)
{
    Object* loaded = nullptr;
    dynamic_array<InstanceID> levelObjects(kMemTempAlloc);
    // One walk gathers the identifiers of all the level's objects, which the merge needs, and
    // picks the first lightmap settings among them.
    for (int group = 0; group < ObjectActivationQueue::kGroupCount; ++group)
        for (const ObjectActivationQueue::Entry& entry : queue.GetGroup(group))
        {
            levelObjects.push_back(entry.instanceID);
            if (entry.classID == kClassLightmapSettings && loaded == nullptr)
                loaded = FindObjectByInstanceID(entry.instanceID);
        }
    if (loaded == nullptr || loaded == current)
        return;
    // The merge reads the loaded settings, so it has to come before they are destroyed. They are
    // destroyed even when no merge takes place.
    if (current != nullptr)
        if (ILightmapMerging* merging = GetLightmapMerging())
            merging->MergeAdditiveLevel(*current, *loaded, levelObjects);
    DestroyObjectImmediateChecked(loaded, true);
}

void IntegrateSingle(PreloadLevelOperation& operation)
{
    LevelLoadState& state = s_LevelLoadState;
    // Objects kept across the load, and everything they hold, are marked DontSave for the
    // unload; those that were not DontSave before lose the mark again afterwards.
    std::set<InstanceID> kept;
    for (size_t i = 0; i < state.keepAcrossLoads.size();)
    {
        Object* object = FindObjectByInstanceID(state.keepAcrossLoads[i]);
        if (object == nullptr)
        {
            // The last entry fills the gap and i stays put, so the moved entry is examined next.
            // With [A, gone, C, D] and i = 1 the list becomes [A, D, C] and D is looked up. The
            // order of the entries may change.
            state.keepAcrossLoads[i] = state.keepAcrossLoads.back();
            state.keepAcrossLoads.pop_back();
            continue;
        }
        // The set folds duplicates together: an object registered twice, or held by two kept
        // objects, is marked once.
        CollectReferencedInstanceIds(*object, kept);
        ++i;
    }
    std::vector<InstanceID> marked;
    for (InstanceID identifier : kept)
    {
        Object* object = FindObjectByInstanceID(identifier);
        if (object != nullptr && (object->GetHideFlags() & kDontSave) == 0)
        {
            object->SetHideFlags(object->GetHideFlags() | kDontSave);
            marked.push_back(identifier);
        }
    }

    // The unload passes over game objects marked DontSave, so the marks must be set before this
    // call and taken off after it.
    UnloadScene();

    // Looked up again by identifier, because a pointer taken before the unload could now be stale.
    for (InstanceID identifier : marked)
        if (Object* object = FindObjectByInstanceID(identifier))
            object->SetHideFlags(object->GetHideFlags() & ~kDontSave);

    // Set before activation, so code that runs while the new objects wake up already gets the new
    // level from GetLoadedLevelName.
    state.currentLevel = operation.GetLevelIndex();
    state.loadedFromBundle = false;
    // A bundle level has index -1 and takes the name ResolveLevelFiles left pending. For a build
    // level an older loadedLevelName may stay behind, but loadedFromBundle is false and
    // GetLoadedLevelName ignores it.
    if (operation.GetLevelIndex() < 0)
    {
        state.loadedFromBundle = true;
        state.loadedLevelName = state.pendingLevelName;
        state.pendingLevelName.clear();
    }

    // The old scene and its level managers are gone by now, so they never coexist with the
    // awakened new ones.
    RegisterAndActivate(GetPersistentManager(), operation.GetLevelPath(), operation.GetActivationQueue(), true);
    AfterLevelLoad();

    if (IAudio* audio = GetAudioModule())
        audio->PauseVideoTextures();
    MessageData data;
    // Receivers get the build index, or -1 for a bundle level. They are told after AfterLevelLoad,
    // when unused assets are collected and the quality settings are applied.
    data.SetData<int>(operation.GetLevelIndex(), kMessageParameterInt);
    SendMessageToAllActiveGameObjects(kLevelWasLoaded, data);
    GetGlobalCallbacks()[kGlobalCallbackDidLoadLevel].Invoke();
    if (TimeManager* time = GetTimeManagerPtr())
        time->LevelLoaded();
}

// Nothing is unloaded and the load state is not changed: currentLevel still names the last single
// load, and no "OnLevelWasLoaded" is sent from here.
void IntegrateAdditive(PreloadLevelOperation& operation)
{
    // The scene's own, taken before the level's objects wake up.
    Object* current = GetManagerFromContext(kLightmapSettingsSlot);
    RegisterAndActivate(GetPersistentManager(), operation.GetLevelPath(), operation.GetActivationQueue(), false);
    MergeLightmapSettings(operation.GetActivationQueue(), current);
}

void IntegrateMainData(PreloadLevelOperation& operation)
{
    // Clears the level managers already present before the file's own wake up. Game objects are
    // not unloaded in this mode, and currentLevel is left as it was.
    DestroyLevelManagers();
    RegisterAndActivate(GetPersistentManager(), operation.GetLevelPath(), operation.GetActivationQueue(), true);
    CallPhysicsAfterLoad();
    RunAfterLevelLoadPassAndQuality();
}
}

PreloadLevelOperation::PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath,
                                             int levelIndex, LevelLoadMode mode, bool mustCompleteNextFrame)
    : m_LevelIndex(levelIndex), m_LevelPath(levelPath), m_SharedAssetsPath(sharedAssetsPath), m_Mode(mode),
      m_MustCompleteNextFrame(mustCompleteNextFrame)
{
}

bool PreloadLevelOperation::ChooseLevelObjects(std::vector<LocalIdentifierInFile>& chosen)
{
    PersistentManager& manager = GetPersistentManager();
    // The lock is held for as long as the file pointer is used. The loop leaves objects out with
    // continue, so Unlock is reached on each path; an early return added here would have to unlock
    // first.
    manager.Lock();
    SerializedFile* file = manager.SerializedFileForPath(m_LevelPath);
    if (file != nullptr)
    {
        dynamic_array<LocalIdentifierInFile> loadable(kMemTempAlloc);
        file->ListLoadableObjectIds(loadable);
        for (LocalIdentifierInFile localIdentifier : loadable)
        {
            ClassID classID = file->ClassIdOfObject(localIdentifier);
            // Global managers are left out in all three modes. Level managers are left out of an
            // additive load alone, so a single load takes a level's own managers along with its
            // game objects.
            if (IsDerivedFrom(classID, kClassGlobalGameManager))
                continue;
            // An additive load keeps the scene's managers; only its lightmaps are merged.
            if (IsDerivedFrom(classID, kClassLevelGameManager) && m_Mode == kLevelLoadAdditive &&
                classID != kClassLightmapSettings)
                continue;
            chosen.push_back(localIdentifier);
        }
    }
    manager.Unlock();
    return file != nullptr;
}

void PreloadLevelOperation::Perform()
{
    PersistentManager& manager = GetPersistentManager();
    // Procedural materials read from here on belong to the level's load batch.
    IProceduralTextureSystem* procedural = GetProceduralTextureSystem();
    if (procedural != nullptr)
        procedural->BeginLoadBatch();
    if (!m_SharedAssetsPath.empty())
    {
        // The preload list is looked for at local identifier 1 of the shared assets. If another
        // type of object is there, m_PreloadIds stays empty and the load goes on.
        InstanceID first = manager.InstanceIdForFileAndLocalId(m_SharedAssetsPath, 1);
        Object* object = ResolveInstanceIDThreadSafe(first);
        if (PreloadData* preload = dynamic_pptr_cast<PreloadData>(object))
            for (const PPtr<Object>& asset : preload->m_Assets)
                m_PreloadIds.push_back(asset.GetInstanceID());
    }

    std::vector<LocalIdentifierInFile> chosen;
    // An empty path is not a failure: it means a preload-only operation. The release store pairs
    // with the acquire load in IsLevelUnreadable, which the main thread calls.
    if (!m_LevelPath.empty() && !ChooseLevelObjects(chosen))
        m_LevelUnreadable.store(true, std::memory_order_release);

    LoadingProgress progress;
    progress.progress = &m_Progress;
    progress.weight = kLoadedProgress;
    // Both lists share one scale. With 40 preload entries and 60 level objects, 50 loaded objects
    // stand for 0.9 * 50 / 100 = 0.45.
    progress.totalItems = (float)(m_PreloadIds.size() + chosen.size());

    manager.LoadObjectListThreaded(m_PreloadIds.data(), (int)m_PreloadIds.size(), &progress);
    SetProgress(m_Progress);

    // HasIntegrateMainThread is false for an empty path, so the operation has to finish and mark
    // itself done here.
    if (m_LevelPath.empty())
    {
        manager.DrainPendingActivations();
        if (procedural != nullptr)
            procedural->WaitForBatch(&progress);
        SetProgress(1.0f);
        MarkDone();
        return;
    }

    // Passes no progress record, so this read does not move the progress value.
    if (!m_SharedAssetsPath.empty())
        manager.LoadWholeFileThreaded(m_SharedAssetsPath, nullptr, nullptr, -1, false, nullptr);
    // Has to precede the level read: it clears the shared assets' pending activations, so that the
    // queue filled below holds the level's objects. MergeLightmapSettings takes the queue's
    // entries for exactly those.
    manager.DrainPendingActivations();
    // Level objects are the scene's, not the file's: preallocated, not persistent.
    std::vector<InstanceID> identifiers(chosen.size());
    if (!IsLevelUnreadable())
        manager.LoadWholeFileThreaded(m_LevelPath, chosen.data(), identifiers.data(), (int)chosen.size(), true,
                                      &progress);
    manager.MovePendingToQueue(m_ActivationQueue);
    if (procedural != nullptr)
        procedural->WaitForBatch(&progress);
    // Progress rests at 0.9 until IntegrateMainThread raises it to 1. MarkDone is not called here,
    // because the scene has not changed yet.
    SetProgress(kLoadedProgress);
}

void PreloadLevelOperation::IntegrateMainThread()
{
    UploadQueuedTextures();
    // A level file that cannot be read (the reader has said why) leaves the scene as it
    // is: nothing is unloaded, and nothing reports the level as loaded.
    if (IsLevelUnreadable())
        ErrorString(FormatString("The level file '%s' could not be read: the level was not loaded.", m_LevelPath.c_str())
                        .c_str());
    else if (!m_LevelPath.empty())
        IntegrateLevel(*this);
    else if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->IntegrateAllPending();
    // Reached on each branch, the unreadable one too, so whoever waits for the operation is
    // released. Done therefore does not mean loaded; IsLevelUnreadable tells the two apart. The
    // queue can be emptied because integration has finished with it.
    m_PreloadIds.clear();
    m_ActivationQueue.Clear();
    SetProgress(1.0f);
    MarkDone();
}

PreloadLevelOperation* CreateLevelLoadOperation(const std::string& levelPath, const std::string& sharedAssetsPath,
                                                int levelIndex, LevelLoadMode mode, bool mustCompleteNextFrame)
{
    // An entry on the on-screen keyboard belongs to the scene it was opened in.
    apple::KeyboardHide();
    PreloadLevelOperation* operation =
        new PreloadLevelOperation(levelPath, sharedAssetsPath, levelIndex, mode, mustCompleteNextFrame);
    // The loading thread may run Perform from here on, so the operation must be fully set up
    // before it is queued.
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

LevelLoadState& GetLevelLoadState()
{
    return s_LevelLoadState;
}

// Also drops a pending bundle name, so calling this between ResolveLevelFiles and the integration
// of that level would lose its name.
void ResetLevelLoadState(int level)
{
    s_LevelLoadState.keepAcrossLoads.clear();
    s_LevelLoadState.currentLevel = level;
    s_LevelLoadState.loadedFromBundle = false;
    s_LevelLoadState.loadedLevelName.clear();
    s_LevelLoadState.pendingLevelName.clear();
}

void DontDestroyOnLoad(Object* object)
{
    // Stores an identifier rather than a pointer: an object destroyed later is dropped by the next
    // single load. Repeated calls add repeated entries, which that load's set merges.
    s_LevelLoadState.keepAcrossLoads.push_back(object != nullptr ? object->GetInstanceID() : 0);
}

void IntegrateLevel(PreloadLevelOperation& operation)
{
    // There is no default case: a mode added to the enum without a case here would integrate
    // nothing, yet the operation would still end as done.
    switch (operation.GetMode())
    {
        case kLevelLoadSingle: IntegrateSingle(operation); break;
        case kLevelLoadAdditive: IntegrateAdditive(operation); break;
        case kLevelLoadMainData: IntegrateMainData(operation); break;
    }
}

void UnloadScene()
{
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    FindObjectsOfClass(kClassGameObject, &gameObjects, false);
    // Identifiers are kept because destroying a parent also destroys children further along the
    // list. If P holds C, destroying P makes the later lookup of C return null, and C is skipped.
    std::vector<InstanceID> scene;
    for (Object* object : gameObjects)
        if (!object->IsPersistent() && (object->GetHideFlags() & kDontSave) == 0)
            scene.push_back(object->GetInstanceID());
    // Roots first: each takes its subtree with it.
    for (InstanceID identifier : scene)
    {
        Ormel::GameObject* gameObject = static_cast<Ormel::GameObject*>(FindObjectByInstanceID(identifier));
        if (gameObject == nullptr)
            continue;
        Transform* transform = gameObject->GetTransform();
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectImmediateChecked(gameObject, true);
    }
    // Takes what the roots did not, such as a child whose parent is DontSave and stays: it has a
    // parent, so the first pass left it alone.
    for (InstanceID identifier : scene)
        if (Object* gameObject = FindObjectByInstanceID(identifier))
            DestroyObjectImmediateChecked(gameObject, true);
    // Comes after both passes, so the level managers still exist while the game objects are torn
    // down.
    DestroyLevelManagers();
    GetGlobalCallbacks()[kGlobalCallbackDidUnloadLevel].Invoke();
    double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    PrintConsole("UnloadTime: %f ms\n", milliseconds);
}

void AfterLevelLoad()
{
    // Runs once the new level is active, so assets it shares with the old scene are in use again
    // when the collection looks for unused ones.
    CollectUnusedAssets(true);
    CallPhysicsAfterLoad();
    RunAfterLevelLoadPassAndQuality();
}
