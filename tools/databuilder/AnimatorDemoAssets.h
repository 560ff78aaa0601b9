#pragma once
// The avatar and controller of the animator demo, made with the runtime's own records: a
// generic avatar over a hierarchy of named transforms, and a controller of one layer whose
// state machine goes from "Idle" to "Move" when the trigger "Go" is set, each state looping one
// clip.

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"

class Avatar;
class AnimatorController;

namespace databuilder
{
class MadeObjects;

struct AnimatorDemoAssets
{
    Avatar* avatar = nullptr;
    AnimatorController* controller = nullptr;
};

// paths: the transforms below the animator's root, each after its parent ("Body",
// "Body/Head"); the root is node 0. idleClip and moveClip: the clips the two states play.
// Null members (and the reason in error) when a path's parent is not listed before it.
AnimatorDemoAssets MakeAnimatorDemoAssets(MadeObjects& made, const std::vector<std::string>& paths, InstanceID idleClip,
                                          InstanceID moveClip, std::string& error);
} // namespace databuilder
