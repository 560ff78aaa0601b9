/*
 * Registers the text generator's two records with the script runtime, tying each script field name
 * to its C++ member.
 */
#include "scriptapi/Graphics/UICharInfo.h"

namespace OrmelEngine
{
BREVIX_DEFINE_VALUETYPE(UICharInfo, kEngineImage, kEngineNamespace, "UICharInfo", kValueTypeFlags)
{
    d.AddField("cursorPos", &UICharInfo::cursorPos);
    d.AddField("charWidth", &UICharInfo::charWidth);
    // Both fields are plain numbers, so the record carries no object references.
    d.klass()->hasReferences = false;
}

BREVIX_DEFINE_VALUETYPE(UILineInfo, kEngineImage, kEngineNamespace, "UILineInfo", kValueTypeFlags)
{
    d.AddField("startCharIdx", &UILineInfo::startCharIdx);
    d.AddField("height", &UILineInfo::height);
    d.klass()->hasReferences = false;
}
} // namespace OrmelEngine
