#pragma once
// The player loop's module hooks: functions without arguments or result that modules the
// player must not depend on (animator, legacy animation, physics, 2D physics, navigation,
// canvas, and the rendering, particle, GUI and shell neighbours) hand the loop from their
// start-up functions. Every entry starts empty and an empty entry is skipped, so a module
// that is not in the program costs the frame one test. Entries are filled before the
// first frame and stay for the process lifetime.

typedef void (*PlayerLoopHook)();

// Calls the hook when it is filled; an empty entry is skipped.
inline void CallPlayerLoopHook(PlayerLoopHook hook)
{
    if (hook != nullptr)
        hook();
}

struct PlayerLoopHooks
{
    // Animator: write-back and evaluation halves of the fixed-step and per-frame animators.
    PlayerLoopHook AnimatorFixedApplyHook;
    PlayerLoopHook AnimatorApplyHook;
    PlayerLoopHook AnimatorEvaluateHook;
    PlayerLoopHook AnimatorFixedEvaluateHook;
    // 3D physics.
    PlayerLoopHook PhysicsFixedStepHook;
    PlayerLoopHook PhysicsInterpolateHook;
    PlayerLoopHook PhysicsStoppedTimeHook;
    PlayerLoopHook PhysicsFramePassHook;
    PlayerLoopHook PhysicsPreStepHook;
    // 2D physics.
    PlayerLoopHook Physics2DInterpolateHook;
    PlayerLoopHook Physics2DFixedStepHook;
    // Navigation: crowd and agents with the frame's delta time.
    PlayerLoopHook NavigationUpdateHook;
    // Legacy animation; the sample hook is filled but the loop never calls it.
    PlayerLoopHook LegacyAnimationSampleHook;
    PlayerLoopHook LegacyAnimationUpdateHook;
    // Canvas UI.
    PlayerLoopHook CanvasWorldBatchHook;
    PlayerLoopHook CanvasCameraBatchHook;
    PlayerLoopHook CanvasOverlayRenderHook;
    PlayerLoopHook CanvasPreUpdateHook;
    PlayerLoopHook CanvasCameraPlacementHook;
    PlayerLoopHook CanvasWillRenderHook;

    // The loop's other neighbours, filled by the player's start-up (PlayerStartup.cpp) and, for
    // the notifications and Game Center, by the shell (Classes/OrmelAppController.cpp).
    // Procedural textures: the per-frame update without waiting.
    PlayerLoopHook ProceduralTextureUpdateHook;
    // Renderer scene: the per-frame flag pass, and dropping the frame's intermediate renderers.
    PlayerLoopHook RendererSceneFlagPassHook;
    PlayerLoopHook RendererSceneCleanupHook;
    // Temporary render textures: release those unused for more than 15 frames.
    PlayerLoopHook RenderTexturePoolReleaseHook;
    // Immediate-mode GUI: expire text layouts older than 5 frames, take the queued input
    // events before the scripts' Update, and the repaint pass of the rendering.
    PlayerLoopHook TextLayoutCacheExpireHook;
    PlayerLoopHook IMGUIProcessEventQueueHook;
    PlayerLoopHook IMGUIRepaintHook;
    // The shell's pending notifications to scripts (keyboard, display, banners), and at
    // most one queued Game Center result at the end of the frame.
    PlayerLoopHook ShellNotificationsHook;
    PlayerLoopHook GameCenterResultHook;
    // Particle systems (begin and finish the frame's update) and legacy particles.
    PlayerLoopHook ParticleSystemBeginUpdateHook;
    PlayerLoopHook ParticleSystemEndUpdateHook;
    PlayerLoopHook LegacyParticlesUpdateHook;
    // Renderers: the per-frame renderer updates and the skinned meshes.
    PlayerLoopHook RendererUpdateHook;
    PlayerLoopHook SkinnedMeshUpdateHook;
    // Rendering: all cameras through the render manager.
    PlayerLoopHook RenderCamerasHook;
    // Shaders queued for unloading.
    PlayerLoopHook ShaderFlushPendingUnloadsHook;
};

// The process's table, zeroed by static initialisation.
PlayerLoopHooks& GetPlayerLoopHooks();

// The start-up and shut-down steps of the player's neighbours, called at their points of the
// start-up and the clean-up; the table holds the engine's own functions, and a test replaces them
// to record their order. Empty entries are skipped.
struct PlayerEngineHooks
{
    // Engine start: the temporary render-texture pool, then the immediate-mode GUI manager.
    PlayerLoopHook CreateTemporaryRenderTexturePoolHook;
    PlayerLoopHook CreateIMGUIManagerHook;
    // Graphics start: the built-in shaders after the built-in resources; the hardware
    // report after the GPU check; the GUI's default font last.
    PlayerLoopHook LoadBuiltinShadersHook;
    PlayerLoopHook SendHardwareReportHook;
    PlayerLoopHook SetGUIDefaultFontHook;
    // Clean-up: the text-layout cache, the temporary render textures, the materials and the
    // screenshot state with the objects; then, after the shader language, the pool and the
    // GUI manager.
    PlayerLoopHook TextLayoutCacheClearHook;
    PlayerLoopHook ReleaseTemporaryRenderTexturesHook;
    PlayerLoopHook MaterialCleanupHook;
    PlayerLoopHook ReleaseScreenshotStateHook;
    PlayerLoopHook DestroyTemporaryRenderTexturePoolHook;
    PlayerLoopHook DestroyIMGUIManagerHook;
};

// The process's table, holding the engine's own functions from static initialisation on.
PlayerEngineHooks& GetPlayerEngineHooks();
