// The built-in skin as the data builder writes it into the built-in resources: loaded once
// through the default-skin call, its script object a skin whose table enumerates box, button,
// toggle, label, window, textfield, textarea, then the other built-in styles, scrollview last,
// each drawn over an image of the resources file, in the built-in font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/DataFileWriter.h"

namespace builtinskintest
{
TEST(BuiltinSkin, LoadsOnceFromTheResourcesAndEnumeratesTheBuiltInStylesInOrder)
{
    TemporaryDirectory folder;
    {
        databuilder::DataFileWriter writer;
        std::vector<InstanceID> made;
        for (Object* object : databuilder::PlaceBuiltinResources(writer))
            made.push_back(object->GetInstanceID());
        std::string error;
        ASSERT_TRUE(writer.WriteAll(folder.path, error)) << error;
        for (InstanceID identifier : made)
            if (Object* object = FindObjectByInstanceID(identifier))
                DestroyObjectHighLevel(object);
    }
    const bool madeManager = GetPersistentManagerPtr() == nullptr;
    if (madeManager)
        new PathNamePersistentManager();
    GetPersistentManager().SetPathRemap("library/ormel default resources",
                                        JoinPath(folder.path, databuilder::kBuiltinResourcesFile));
    GetBuiltinResourceManager().RegisterResources();

    auto getDefaultSkin = reinterpret_cast<ScriptingObject* (*)(int32_t)>(
        brevix::ResolveInternalCall("OrmelEngine.GUIUtility::Internal_GetDefaultSkin"));
    ASSERT_NE(getDefaultSkin, nullptr);
    auto* skin = static_cast<OrmelEngine::GUISkin*>(getDefaultSkin(0));
    ASSERT_NE(skin, nullptr);
    ASSERT_TRUE(brevix::IsInstanceOf(skin, OrmelEngine::GUISkin::StaticClass()));
    EXPECT_EQ(getDefaultSkin(1), skin);
    EXPECT_EQ(brevix::ToUtf8(skin->get_name()), "GameSkin");

    skin->BuildStyleCache();
    const std::vector<std::string> expected = {
        "box", "button", "toggle", "label", "window", "textfield", "textarea", "horizontalslider",
        "horizontalsliderthumb", "verticalslider", "verticalsliderthumb", "horizontalscrollbar",
        "horizontalscrollbarthumb", "horizontalscrollbarleftbutton", "horizontalscrollbarrightbutton",
        "verticalscrollbar", "verticalscrollbarthumb", "verticalscrollbarupbutton", "verticalscrollbardownbutton",
        "scrollview"};
    std::vector<std::string> names;
    for (int32_t i = 0; i < skin->m_StyleList->get_Count(); ++i)
        names.push_back(brevix::ToUtf8(skin->m_StyleList->get_Item(i)->get_name()));
    EXPECT_EQ(names, expected);

    // The button is drawn over "GameSkin/button.png" and the skin is in the built-in font.
    const GUIStyle& button = *static_cast<GUIStyle*>(skin->get_button()->m_Ptr);
    auto* background =
        dynamic_cast<Texture2D*>(PPtrToObject(button.GetState(0).m_Background.reference.GetInstanceID()));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(std::string(background->GetName()), "GameSkin/button.png");
    EXPECT_EQ(button.m_Border.m_Left, 6);
    ASSERT_NE(skin->get_font(), nullptr);
    EXPECT_EQ(brevix::ToUtf8(skin->get_font()->get_name()), "Arial");
    ASSERT_NE(skin->m_CustomStyles, nullptr);
    EXPECT_EQ(skin->m_CustomStyles->Length(), 0u);

    // What was loaded from the file goes with it.
    for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
        if (Object* loaded = FindObjectByInstanceID(resource.instanceID))
            DestroyObjectHighLevel(loaded);
    if (madeManager)
        DestroyPersistentManager();
}
} // namespace builtinskintest
