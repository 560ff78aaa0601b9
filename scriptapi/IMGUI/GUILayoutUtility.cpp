#include "scriptapi/IMGUI/GUILayoutUtility.h"

namespace OrmelEngine
{
void GUILayoutUtility::SelectIDList(int32_t, bool) {}
void GUILayoutUtility::Begin(int32_t) {}
void GUILayoutUtility::Layout() {}
void GUILayoutUtility::LayoutFromEditorWindow() {}

BREVIX_DEFINE_CLASS(GUILayoutUtility, brevix::Object, kEngineImage, kEngineNamespace, "GUILayoutUtility",
                    kSealedClassFlags)
{
    using namespace brevix;
    d.AddMethod<&GUILayoutUtility::SelectIDList>("SelectIDList", kMethodAssembly, {"instanceID", "isWindow"});
    d.AddMethod<&GUILayoutUtility::Begin>("Begin", kMethodAssembly, {"instanceID"});
    d.AddMethod<&GUILayoutUtility::Layout>("Layout", kMethodAssembly);
    d.AddMethod<&GUILayoutUtility::LayoutFromEditorWindow>("LayoutFromEditorWindow", kMethodAssembly);
}
} // namespace OrmelEngine
