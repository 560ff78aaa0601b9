/*
 * Gives scripts the quality level names, the current level, steps up and down, and the active
 * color space. Each function forwards to one engine slot and keeps no state here. The class
 * description and the ColorSpace values are registered for the script runtime at the end.
 */
#include "scriptapi/Core/QualitySettings.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<brevix::Array<brevix::String*>*()> s_GetNames("OrmelEngine.QualitySettings::get_names()");
InternalCallSlot<int32_t()> s_GetQualityLevel("OrmelEngine.QualitySettings::GetQualityLevel()");
InternalCallSlot<void(bool)> s_IncreaseLevel("OrmelEngine.QualitySettings::IncreaseLevel(System.Boolean)");
InternalCallSlot<void(bool)> s_DecreaseLevel("OrmelEngine.QualitySettings::DecreaseLevel(System.Boolean)");
InternalCallSlot<ColorSpace()> s_GetActiveColorSpace("OrmelEngine.QualitySettings::get_activeColorSpace()");
} // namespace

brevix::Array<brevix::String*>* QualitySettings::get_names() { return s_GetNames.Get()(); }
int32_t QualitySettings::GetQualityLevel() { return s_GetQualityLevel.Get()(); }
void QualitySettings::IncreaseLevel(bool applyExpensiveChanges) { s_IncreaseLevel.Get()(applyExpensiveChanges); }
void QualitySettings::DecreaseLevel(bool applyExpensiveChanges) { s_DecreaseLevel.Get()(applyExpensiveChanges); }
ColorSpace QualitySettings::get_activeColorSpace() { return s_GetActiveColorSpace.Get()(); }

BREVIX_DEFINE_CLASS(QualitySettings, brevix::Object, kEngineImage, kEngineNamespace, "QualitySettings",
                    kStaticClassFlags)
{
    using namespace brevix;
    AddBinding<&QualitySettings::get_names>(d, "get_names", kMethodPublic | kMethodSpecialName);
    AddBinding<&QualitySettings::GetQualityLevel>(d, "GetQualityLevel", kMethodPublic);
    // The 0 is the parameter's position and "false" its default as scripts see it. C++ callers get
    // theirs from the declaration in the header, so a change of default has to be made in both
    // places.
    AddParameterDefaultValue(
        AddBinding<&QualitySettings::IncreaseLevel>(d, "IncreaseLevel", kMethodPublic, {"applyExpensiveChanges"}), 0,
        "false");
    AddParameterDefaultValue(
        AddBinding<&QualitySettings::DecreaseLevel>(d, "DecreaseLevel", kMethodPublic, {"applyExpensiveChanges"}), 0,
        "false");
    AddBinding<&QualitySettings::get_activeColorSpace>(d, "get_activeColorSpace", kMethodPublic | kMethodSpecialName);
}
} // namespace OrmelEngine

// Stands outside the namespace, hence the fully qualified names. Uninitialized is -1, so a zero
// ColorSpace means Gamma and not an unset value.
BREVIX_DEFINE_ENUM(OrmelEngine::ColorSpace, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "ColorSpace")
{
    BREVIX_ENUM_VALUE(OrmelEngine::ColorSpace, Uninitialized);
    BREVIX_ENUM_VALUE(OrmelEngine::ColorSpace, Gamma);
    BREVIX_ENUM_VALUE(OrmelEngine::ColorSpace, Linear);
}
