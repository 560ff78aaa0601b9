#pragma once
// UISpriteAnimation: flips the UISprite on its game object through the atlas's sprites whose
// names share a prefix, sorted, at a fixed rate of unscaled time: at most one frame a frame, the
// rest of the time carried over; without a loop it stops on its last frame.
#include <cstdint>

#include "game/uikit/UISprite.h"
#include "platform/script_runtime/corlib/Collections/List.h"

namespace Game
{
struct UISpriteAnimation : OrmelEngine::BrevixBehaviour
{
    int32_t mFPS;
    brevix::String* mPrefix;
    bool mLoop;
    bool mSnap;
    UISprite* mSprite;
    float mDelta;
    int32_t mIndex;
    bool mActive;
    brevix::List<brevix::String*>* mSpriteNames;

    void ctor();
    int32_t get_frames() { return mSpriteNames->get_Count(); }
    int32_t get_framesPerSecond() { return mFPS; }
    void set_framesPerSecond(int32_t value) { mFPS = value; }
    brevix::String* get_namePrefix() { return mPrefix; }
    void set_namePrefix(brevix::String* value);
    bool get_loop() { return mLoop; }
    void set_loop(bool value) { mLoop = value; }
    bool get_isPlaying() { return mActive; }
    void Start() { RebuildSpriteList(); }
    // While the application plays: Step with the frame's unscaled time.
    void Update();
    // One frame's worth of unscaled time.
    void Step(float unscaledDelta);
    void RebuildSpriteList();
    void Reset();
    BREVIX_CLASS(UISpriteAnimation)
};
} // namespace Game
