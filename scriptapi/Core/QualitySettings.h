#pragma once
// OrmelEngine.QualitySettings: the named quality levels and the current one. Stepping up or
// down stays within the levels; the choice is remembered for the next run.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
enum class ColorSpace : int32_t
{
    Uninitialized = -1,
    Gamma = 0,
    Linear = 1
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::ColorSpace)

namespace OrmelEngine
{
struct QualitySettings : brevix::Object
{
    static brevix::Array<brevix::String*>* get_names();
    static int32_t GetQualityLevel();
    // The expensive changes (anti-aliasing, for one) are applied only when asked.
    static void IncreaseLevel(bool applyExpensiveChanges = false);
    static void DecreaseLevel(bool applyExpensiveChanges = false);
    static ColorSpace get_activeColorSpace();
    BREVIX_CLASS(QualitySettings)
};
} // namespace OrmelEngine
