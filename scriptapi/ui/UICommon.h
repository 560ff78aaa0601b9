#pragma once
// The canvas UI's script classes: their image and namespaces.
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine::UI
{
inline constexpr const char* kUINamespace = "OrmelEngine.UI";
inline constexpr const char* kUICollectionsNamespace = "OrmelEngine.UI.Collections";
inline constexpr const char* kUITweenNamespace = "OrmelEngine.UI.CoroutineTween";
} // namespace OrmelEngine::UI
