#include "Runtime/Player/PlayerStartup.h"

#include "Runtime/Player/HardwareReport.h"

#include <cstdint>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Misc/IAudio.h"
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/ScriptingMessages.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Scene/EngineClassPasses.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Scene/PluginMessageQueue.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/WebFile/WebFileDecoder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/IProceduralTextureSystem.h"
#include "Runtime/Misc/ICanvasManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Player/PlayerScripting.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Physics2D/IPhysics2D.h"
#include "Runtime/Player/RenderingPlugins.h"
#include "Runtime/Shaders/GlintmarkStartup.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Scene/GameObjectQueries.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/iOS/ScreenManager.h"

const char* const kPlayerEngineVersion = "4.6.3p1 (3b41c07d95e2)";

namespace
{
bool s_EngineGraphicsInitialized = false;

// The GUI draws in the built-in font until a skin names another.
void SetBuiltinGUIDefaultFont()
{
    SetGUIDefaultFont(nullptr);
}

void ReleaseAllTemporaryRenderTextures()
{
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->ReleaseAllTempBuffers();
}

// The temporary render textures' steps, the GUI manager and its default font, the built-in
// shaders, the hardware report and the text layouts. The materials' and the screenshot state's
// clean-up entries stay empty: the quit waits for the last screenshot's save itself.
PlayerEngineHooks s_EngineHooks = {.CreateTemporaryRenderTexturePoolHook = CreateTemporaryRenderTexturePool,
                                   .CreateIMGUIManagerHook = CreateIMGUIManager,
                                   .LoadBuiltinShadersHook = Shader::LoadDefaultShaders,
                                   .SendHardwareReportHook = SendPlayerHardwareReport,
                                   .SetGUIDefaultFontHook = SetBuiltinGUIDefaultFont,
                                   .TextLayoutCacheClearHook = TextLayoutCache::Clear,
                                   .ReleaseTemporaryRenderTexturesHook = ReleaseAllTemporaryRenderTextures,
                                   .DestroyTemporaryRenderTexturePoolHook = DestroyTemporaryRenderTexturePool,
                                   .DestroyIMGUIManagerHook = DestroyIMGUIManager};

// Plug-in messages find their game object by path and reach the scripts by name.
const PluginMessageDeliveryHooks kPluginMessageDelivery = {FindGameObjectForPluginMessage,
                                                           ScriptSendTextMessageToGameObject};

// Files inside a streamed web file become serialized files held in memory.
void LockPersistentManager()
{
    GetPersistentManager().Lock();
}
void UnlockPersistentManager()
{
    GetPersistentManager().Unlock();
}
bool IsFileKnownToPersistentManager(const std::string& name)
{
    return GetPersistentManager().IndexForPath(name, false) >= 0;
}
void AddWebFileToPersistentManager(const FileStreamEntry& entry)
{
    if (entry.blocks == nullptr || entry.end < entry.start || entry.start > UINT32_MAX)
        return;
    GetPersistentManager().LoadFileFromMemory(entry.name, entry.blocks, (size_t)(entry.end - entry.start),
                                              (uint32_t)entry.start);
}
const WebFilePersistentHooks kWebFilePersistentHooks = {LockPersistentManager, UnlockPersistentManager,
                                                        IsFileKnownToPersistentManager, AddWebFileToPersistentManager};

// Scene queries name script components by their script's class and match them against
// script assets.
std::string ScriptComponentClassFullName(Object* component)
{
    BrevixBehaviour* behaviour = dynamic_pptr_cast<BrevixBehaviour>(component);
    return behaviour != nullptr ? std::string(behaviour->GetScriptFullName().c_str()) : std::string();
}
bool ScriptComponentIsOfScript(Ormel::Component* component, Object* scriptAsset)
{
    BrevixBehaviour* behaviour = dynamic_pptr_cast<BrevixBehaviour>(component);
    BrevixScript* script = dynamic_pptr_cast<BrevixScript>(scriptAsset);
    if (behaviour == nullptr || script == nullptr)
        return false;
    ScriptingClassPtr klass = behaviour->GetScriptClass();
    return klass != nullptr && script->GetClass() != nullptr && ScriptClassIsSubclassOf(klass, script->GetClass());
}
const GameObjectQueryScriptHooks kGameObjectQueryScriptHooks = {ScriptComponentClassFullName,
                                                                ScriptComponentIsOfScript};

// 3D physics sits below the player: the loop's physics entries reach it through its module
// interface, fetched each time, since physics may be absent from the program.
void PhysicsZeroTimeEntry()
{
    if (IPhysics* physics = GetPhysicsModule())
        physics->SimulateZeroTime();
}
void PhysicsFirstFixedStepEntry()
{
    if (IPhysics* physics = GetPhysicsModule())
        physics->RestoreBodyTransforms();
}
void PhysicsFixedStepEntry()
{
    if (IPhysics* physics = GetPhysicsModule())
        physics->FixedStep();
}
void PhysicsInterpolationEntry()
{
    if (IPhysics* physics = GetPhysicsModule())
        physics->InterpolateBodies();
}
void PhysicsClothEntry()
{
    if (IPhysics* physics = GetPhysicsModule())
        physics->StepClothScenes();
}

void SetPhysicsLoopHooks(bool installed)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.PhysicsStoppedTimeHook = installed ? PhysicsZeroTimeEntry : nullptr;
    hooks.PhysicsPreStepHook = installed ? PhysicsFirstFixedStepEntry : nullptr;
    hooks.PhysicsFixedStepHook = installed ? PhysicsFixedStepEntry : nullptr;
    hooks.PhysicsInterpolateHook = installed ? PhysicsInterpolationEntry : nullptr;
    hooks.PhysicsFramePassHook = installed ? PhysicsClothEntry : nullptr;
}

// What the engine's areas wait for from the player: the neighbours they reach through
// installable tables.
// 2D physics sits below the player: the loop's 2D entries reach it through its module
// interface, fetched each time, since the module may be absent or stopped.
void Physics2DFixedStepEntry()
{
    if (IPhysics2D* physics2D = GetPhysics2DModule())
        physics2D->FixedUpdate();
}

void Physics2DInterpolationEntry()
{
    if (IPhysics2D* physics2D = GetPhysics2DModule())
        physics2D->Interpolate();
}

void SetPhysics2DLoopHooks(bool installed)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.Physics2DFixedStepHook = installed ? Physics2DFixedStepEntry : nullptr;
    hooks.Physics2DInterpolateHook = installed ? Physics2DInterpolationEntry : nullptr;
}

// The frame's rendering: the renderers' transform data brought up to date, then every camera
// through the render manager, those with a target texture first.
void RenderAllCameras()
{
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        manager->RenderOffscreenCameras();
        manager->RenderCameras();
    }
}

// Once a frame the pool destroys the temporary render textures nobody asked for during 15
// frames.
void ReleaseUnusedTemporaryRenderTextures()
{
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->ReleaseUnusedTempBuffers(15);
}

// Once a frame before anything renders: renderers no camera saw since the last frame are told
// they became invisible.
void UpdateRendererSceneVisibility()
{
    if (RendererScene* scene = GetRendererScenePtr())
        scene->UpdateVisibilityFlags();
}

// After the frame's rendering: the renderers without a component submitted for this frame go.
void ClearFrameIntermediateRenderers()
{
    if (RendererScene* scene = GetRendererScenePtr())
        scene->GetIntermediateRenderers().Clear(0);
}

// The frame's skinning pass: the visible skinned meshes without playing cloth.
void UpdateVisibleSkinnedMeshes()
{
    // Without a visible skinned mesh the pass would return at once, after setting out its lists.
    if (SkinnedMeshRenderer::GetVisibleCount() > 0)
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
}

void SetRenderingLoopHooks(bool installed)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.RendererSceneFlagPassHook = installed ? UpdateRendererSceneVisibility : nullptr;
    hooks.RendererSceneCleanupHook = installed ? ClearFrameIntermediateRenderers : nullptr;
    hooks.RendererUpdateHook = installed ? UpdateAllRenderers : nullptr;
    hooks.SkinnedMeshUpdateHook = installed ? UpdateVisibleSkinnedMeshes : nullptr;
    hooks.RenderCamerasHook = installed ? RenderAllCameras : nullptr;
    hooks.RenderTexturePoolReleaseHook = installed ? ReleaseUnusedTemporaryRenderTextures : nullptr;
    hooks.TextLayoutCacheExpireHook = installed ? TextLayoutCache::ExpireUnused : nullptr;
    hooks.IMGUIProcessEventQueueHook = installed ? IMGUIProcessInputEvents : nullptr;
    hooks.IMGUIRepaintHook = installed ? IMGUIRepaint : nullptr;
    hooks.ShaderFlushPendingUnloadsHook = installed ? Shader::FlushPendingUnloads : nullptr;
}

// The canvas UI sits above the cameras: the frame reaches its manager through the module
// interface, present only when the canvas library is in the program.
template <void (ICanvasManager::*Step)()>
void CanvasStepEntry()
{
    if (ICanvasManager* canvases = GetCanvasManager())
        (canvases->*Step)();
}

void SetCanvasLoopHooks(bool installed)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.CanvasPreUpdateHook = installed ? CanvasStepEntry<&ICanvasManager::UpdateRectTransforms> : nullptr;
    hooks.CanvasCameraPlacementHook = installed ? CanvasStepEntry<&ICanvasManager::PlaceCameraCanvases> : nullptr;
    hooks.CanvasWillRenderHook = installed ? CanvasStepEntry<&ICanvasManager::WillRenderCanvases> : nullptr;
    hooks.CanvasWorldBatchHook = installed ? CanvasStepEntry<&ICanvasManager::SubmitWorldCanvases> : nullptr;
    hooks.CanvasCameraBatchHook = installed ? CanvasStepEntry<&ICanvasManager::SubmitCameraCanvases> : nullptr;
    hooks.CanvasOverlayRenderHook = installed ? CanvasStepEntry<&ICanvasManager::DrawOverlayCanvases> : nullptr;
}

// Procedural textures sit below the player: the frame's first step reaches them through
// their module interface, present only while the system exists.
void ProceduralTextureUpdateEntry()
{
    if (IProceduralTextureSystem* procedural = GetProceduralTextureSystem())
        procedural->Update(false);
}

void SetProceduralTextureLoopHook(bool installed)
{
    GetPlayerLoopHooks().ProceduralTextureUpdateHook = installed ? ProceduralTextureUpdateEntry : nullptr;
}

// The particle systems' frame update runs on the frame's scaled delta time; the renderers'
// changed bounds wait for its jobs.
void BeginParticleSystemsUpdate()
{
    // No system listed and no job left over: the begin pass would do nothing.
    if (ParticleSystem::GetListedCount() == 0 && !ParticleSystem::HasPendingJobs())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    ParticleSystem::BeginUpdateAll(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void SetParticleLoopHooks(bool installed)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.ParticleSystemBeginUpdateHook = installed ? BeginParticleSystemsUpdate : nullptr;
    hooks.ParticleSystemEndUpdateHook = installed ? ParticleSystem::EndUpdateAll : nullptr;
    hooks.LegacyParticlesUpdateHook = installed ? static_cast<void (*)()>(ParticleEmitter::UpdateAll) : nullptr;
    SetRendererBoundsBarrier(installed ? ParticleSystem::SyncJobs : nullptr);
}

// The legacy animation manager updates its components in every fixed step and once a frame:
// it fills the loop's entry itself for as long as it exists.
void SetLegacyAnimationLoopHook(bool installed)
{
    SetLegacyAnimationLoopEntry(installed ? &GetPlayerLoopHooks().LegacyAnimationUpdateHook : nullptr);
}

// The animator manager fills the loop's four animator entries for as long as it exists.
void SetAnimatorLoopHooks(bool installed)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    const AnimatorLoopEntries entries = {&hooks.AnimatorFixedEvaluateHook, &hooks.AnimatorFixedApplyHook,
                                         &hooks.AnimatorEvaluateHook, &hooks.AnimatorApplyHook};
    SetAnimatorLoopEntries(installed ? &entries : nullptr);
}

void InstallPlayerHooks()
{
    SetProceduralTextureLoopHook(true);
    SetLegacyAnimationLoopHook(true);
    SetAnimatorLoopHooks(true);
    SetPhysicsLoopHooks(true);
    SetGameObjectQueryScriptHooks(&kGameObjectQueryScriptHooks);
    SetPluginMessageDeliveryHooks(&kPluginMessageDelivery);
    SetWebFilePersistentHooks(&kWebFilePersistentHooks);
    SetPhysics2DLoopHooks(true);
    SetRenderingLoopHooks(true);
    SetParticleLoopHooks(true);
    SetCanvasLoopHooks(true);
    // The navigation manager fills the entry for as long as it exists.
    SetNavigationLoopEntry(&GetPlayerLoopHooks().NavigationUpdateHook);
    SetPluginRenderEventDispatch(DispatchPluginRenderEvent);
    InstallPlayerScripting();
    InstallScriptIMGUIHost(true);
}

void UninstallPlayerHooks()
{
    SetProceduralTextureLoopHook(false);
    SetLegacyAnimationLoopHook(false);
    SetAnimatorLoopHooks(false);
    SetPhysicsLoopHooks(false);
    SetGameObjectQueryScriptHooks(nullptr);
    SetPluginMessageDeliveryHooks(nullptr);
    SetWebFilePersistentHooks(nullptr);
    SetPhysics2DLoopHooks(false);
    SetRenderingLoopHooks(false);
    SetParticleLoopHooks(false);
    SetCanvasLoopHooks(false);
    SetNavigationLoopEntry(nullptr);
    SetPluginRenderEventDispatch(nullptr);
    RemovePlayerScripting();
    InstallScriptIMGUIHost(false);
}

// Each pass lists the live objects anew: destroying one may destroy others.
template <class Filter, class Destroy>
void DestroyListed(ClassID classID, Filter filter, Destroy destroy)
{
    dynamic_array<InstanceID> identifiers;
    FindInstanceIDsOfClass(classID, &identifiers, true);
    for (InstanceID identifier : identifiers)
    {
        Object* object = FindObjectByInstanceID(identifier);
        if (object != nullptr && filter(*object))
            destroy(object);
    }
}

bool PrepareQuit(bool force)
{
    if (GetPlayerSettingsPtr() == nullptr)
        return true;
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr)
        input->RequestQuit();
    MessageData data;
    SendMessageToAllActiveGameObjects(kApplicationQuit, data);
    // A script cancels the quit by clearing the request.
    if (!force && input != nullptr && !input->GetQuitRequested())
        return false;

    if (IAudio* audio = GetAudioModule())
        audio->StopVideoTextures();
    for (int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
        if (GameManager* manager = static_cast<GameManager*>(GetManagerPtrFromContext(slot)))
            manager->ApplicationQuit();
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->SetCursorInsideWindow(false);
        screen->SetLockCursor(false);
    }
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->Stop();
    return true;
}
} // namespace

PlayerEngineHooks& GetPlayerEngineHooks()
{
    return s_EngineHooks;
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    if (!RegularFileExists(JoinPath(dataFolder, "mainData")))
    {
        PrintConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    if (GetPersistentManagerPtr() == nullptr)
        new PathNamePersistentManager();
    SetBaseFolderPath(dataFolder);
    GetPersistentManager().SetPathRemap("library/ormel default resources",
                                        JoinPath(applicationFolder, "Data/ormel default resources"));
    GetPersistentManager().SetPathRemap(ToLowerAscii("Resources/ormel_builtin_extra"), "Resources/ormel_builtin_extra");

    if (!InitializeEngine())
    {
        PrintConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    std::string error = PreloadGlobalManagers("mainData");
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool InitializeEngine()
{
    Thread::SetCurrentThreadAsMainThread();
    RunEngineClassRegistration();
    InitializeManagerContextClassIDs();
    CallPlayerLoopHook(s_EngineHooks.CreateTemporaryRenderTexturePoolHook);
    CreateScreenManager();
    CallPlayerLoopHook(s_EngineHooks.CreateIMGUIManagerHook);
    RunClassInitHooks();
    InstallPlayerHooks();
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    std::string gpuError = IsGfxDevicePresent() ? CheckGPUSupported() : std::string();
    if (!gpuError.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: GPU not supported; %s\n", gpuError.c_str());
        return false;
    }
    CallPlayerLoopHook(s_EngineHooks.SendHardwareReportHook);
    std::string error = PlayerLoadGlobalManagers("mainData");
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    CallPlayerLoopHook(s_EngineHooks.SetGUIDefaultFontHook);
    return true;
}

bool InitializeEngineGraphics()
{
    if (s_EngineGraphicsInitialized)
        return true;
    PrintConsole("Initialize engine version: %s\n", kPlayerEngineVersion);
    CreateJobScheduler();
    InitializeGlintmark();
    RunEngineClassGraphicsPass();
    GetBuiltinResourceManager().RegisterResources();
    CallPlayerLoopHook(s_EngineHooks.LoadBuiltinShadersHook);
    s_EngineGraphicsInitialized = true;
    GetGlobalCallbacks()[kGlobalCallbackInitializedEngineGraphics].Invoke();
    return true;
}

bool PlayerQuit(bool destroyWorld, bool force)
{
    SetPlayerState(kPlayerPaused);
    if (!PrepareQuit(force))
    {
        SetPlayerState(kPlayerRunning);
        return false;
    }
    DestroyPreloadManager();
    // The last screenshot's file is written before the engine goes.
    WaitForScreenshotThread();
    if (destroyWorld)
        EngineCleanup();
    DestroyPersistentManager();
    return true;
}

void DestroyAllObjects()
{
    auto notDontSave = [](Object& object) { return (object.GetHideFlags() & kDontSave) == 0; };
    auto notPersistent = [](Object& object) { return !object.IsPersistent(); };
    auto destroyChecked = [](Object* object) { DestroyObjectImmediateChecked(object, true); };

    DestroyListed(
        kClassGameObject, [&](Object& object) { return notPersistent(object) && notDontSave(object); },
        destroyChecked);
    DestroyListed(kClassGameObject, notPersistent, destroyChecked);
    CallPlayerLoopHook(s_EngineHooks.TextLayoutCacheClearHook);
    CallPlayerLoopHook(s_EngineHooks.ReleaseTemporaryRenderTexturesHook);

    auto deleteInternal = [](Object* object) {
        ObjectRegistryLock();
        DeleteObjectInternal(object);
        ObjectRegistryUnlock();
    };
    auto notManager = [](Object& object) { return !object.IsDerivedFrom(kClassGameManager); };
    DestroyListed(
        kClassObject, [&](Object& object) { return notManager(object) && notDontSave(object); }, deleteInternal);
    DestroyListed(kClassObject, notManager, deleteInternal);

    // PlayerSettings (slot 0) goes with the rest.
    for (int slot = kManagerContextSlotCount - 1; slot >= 1; --slot)
    {
        Object* manager = GetManagerPtrFromContext(slot);
        if (manager == nullptr)
            continue;
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->ForgetObject(manager->GetInstanceID(), false);
        ObjectRegistryLock();
        DeleteObjectInternal(manager);
        ObjectRegistryUnlock();
        SetManagerInContext(slot, nullptr);
    }
    DestroyListed(kClassObject, [](Object&) { return true; }, deleteInternal);
    CallPlayerLoopHook(s_EngineHooks.MaterialCleanupHook);
    CallPlayerLoopHook(s_EngineHooks.ReleaseScreenshotStateHook);
    ReleasePlayerHardwareReport();
}

void EngineCleanup()
{
    if (IsGfxDevicePresent())
        GetGfxDevice().FinishRendering();
    CallPlayerLoopHook(s_EngineHooks.TextLayoutCacheClearHook);
    DestroyAllObjects();
    DestroyMessageRegistry();
    RunClassCleanupHooks();
    FreeMessageDefinitions();
    Shader::DestroyDefaultRuntimeShader();
    CleanupGlintmark();
    CallPlayerLoopHook(s_EngineHooks.DestroyTemporaryRenderTexturePoolHook);
    CallPlayerLoopHook(s_EngineHooks.DestroyIMGUIManagerHook);
    DestroyJobScheduler();
    ShutdownWebFileDecoders();
    ClearRenderingPlugins();
    ReleaseScreenManager();
    UninstallPlayerHooks();
}
