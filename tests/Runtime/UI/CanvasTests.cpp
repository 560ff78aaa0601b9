// Canvases: the root's scale factor and its clamps, screen and camera sizing of the root's rect
// transform, placement in front of the camera, the canvas tree as canvases are enabled,
// disabled and override sorting, the root list's order, the default materials from the
// built-in UI shaders, and the stored form.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "tests/Runtime/UI/UITestSupport.h"
#include "tools/databuilder/BuiltinShaders.h"

using Ormel::GameObject;

namespace
{
UI::Canvas* CanvasOf(GameObject* gameObject)
{
    return ComponentOf<UI::Canvas>(gameObject);
}

// The canvas component exists before its render mode is set, so a canvas made here has already
// joined the canvas tree when the mode changes. A test that needs mode and sorting order in place
// beforehand has to disable the canvas first, as the sorting order test does.
GameObject* MakeCanvas(const char* name, GameObject* parent = nullptr, int renderMode = UI::kCanvasScreenSpaceOverlay)
{
    GameObject* gameObject = MakeUIObject(name, parent, {kClassCanvas});
    CanvasOf(gameObject)->SetRenderMode(renderMode);
    return gameObject;
}

// Membership in the manager's list is what counts here, not the lack of a parent canvas: a nested
// canvas that overrides sorting has a parent and is still found.
bool IsRoot(UI::Canvas* canvas)
{
    const std::vector<UI::Canvas*>& roots = GetCanvasRenderingManager().GetRootCanvases();
    return std::find(roots.begin(), roots.end(), canvas) != roots.end();
}

class CanvasScene : public ::testing::Test
{
protected:
    // Runs before each test, so the sizes expected below can be worked out from 1024 by 768
    // whatever screen size an earlier test left.
    void SetUp() override { UseScreenSize(1024, 768); }
};
} // namespace

TEST_F(CanvasScene, AnOverlayRootIsSizedFromTheScreen)
{
    GameObject* root = MakeCanvas("root");
    UI::RectTransform* rect = RectOf(root);
    // The tilt is there to be undone: the checks at the end expect the identity rotation, so
    // sizing an overlay root also resets its rotation.
    rect->SetLocalEulerAngles(Vector3f(0.0f, 20.0f, 0.0f));
    CanvasOf(root)->SetScaleFactor(2.0f);
    EXPECT_EQ(rect->GetAnchorMin().x, 0.0f);
    EXPECT_EQ(rect->GetAnchorMax().y, 0.0f);
    EXPECT_EQ(rect->GetPivot().x, 0.5f);
    // The size delta is in canvas units: 1024 / 2 = 512 and 768 / 2 = 384. The local scale of 2
    // turns them back into screen pixels.
    EXPECT_EQ(rect->GetSizeDelta().x, 512.0f);
    EXPECT_EQ(rect->GetSizeDelta().y, 384.0f);
    EXPECT_EQ(rect->GetLocalScale().z, 2.0f);
    // The position is the middle of the screen in pixels, 1024 / 2 and 768 / 2. It is not divided
    // by the scale factor; it equals the size delta because the factor happens to be 2.
    EXPECT_EQ(rect->GetAnchoredPosition().x, 512.0f);
    EXPECT_EQ(rect->GetAnchoredPosition().y, 384.0f);
    Quaternionf rotation = rect->GetWorldRotation();
    EXPECT_EQ(rotation.w, 1.0f);
    EXPECT_EQ(rotation.y, 0.0f);
    DestroyUIObject(root);
}

TEST_F(CanvasScene, TheScaleFactorIsClampedAndNotAFiniteNumberIsIgnored)
{
    GameObject* root = MakeCanvas("root");
    UI::Canvas* canvas = CanvasOf(root);
    struct Case
    {
        float set;
        float stored;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // The cases share one canvas, so their order matters. The NaN and infinity rows expect 0.0001
    // because the -5 before them was clamped to it; placed right after the 3, an ignored value
    // would leave 3.
    const Case cases[] = {{3.0f, 3.0f},       {0.0f, 0.0001f},     {-5.0f, 0.0001f},
                          {std::nanf(""), 0.0001f}, {infinity, 0.0001f}, {-infinity, 0.0001f}};
    for (const Case& c : cases)
    {
        canvas->SetScaleFactor(c.set);
        EXPECT_EQ(canvas->GetScaleFactor(), c.stored) << c.set;
        // The local scale follows the factor, so a NaN or infinity let through would spread into
        // the transform and from there to whatever is placed under it.
        EXPECT_TRUE(std::isfinite(RectOf(root)->GetLocalScale().x)) << c.set;
    }
    // The consistency check has a higher floor than the setter: it raises the 0.0001 left by the
    // loop to 0.001.
    canvas->CheckConsistency();
    EXPECT_EQ(canvas->GetScaleFactor(), 0.001f);

    // Reference pixels per unit: the same floor, and no infinity or NaN.
    canvas->SetReferencePixelsPerUnit(0.0f);
    EXPECT_EQ(canvas->GetReferencePixelsPerUnit(), 0.0001f);
    canvas->SetReferencePixelsPerUnit(infinity);
    canvas->SetReferencePixelsPerUnit(std::nanf(""));
    EXPECT_EQ(canvas->GetReferencePixelsPerUnit(), 0.0001f);

    // A change tells the whole hierarchy of the new dimensions; an equal value does not.
    MakeUIObject("label", root);
    // The factor stands at 0.001 here, so this call is a real change. Its messages are cleared
    // away, and the next call then sets an equal value.
    canvas->SetScaleFactor(1.0f);
    CanvasMessages().clear();
    canvas->SetScaleFactor(1.0f);
    EXPECT_TRUE(CanvasMessagesNamed("OnRectTransformDimensionsChange").empty());
    // 50 differs from the stored 0.0001, so the message goes out although the rectangle keeps its
    // size. The root hears it before its child.
    canvas->SetReferencePixelsPerUnit(50.0f);
    EXPECT_EQ(CanvasMessagesNamed("OnRectTransformDimensionsChange"),
              (std::vector<std::string>{"root OnRectTransformDimensionsChange", "label OnRectTransformDimensionsChange"}));
    DestroyUIObject(root);
}

TEST_F(CanvasScene, ANestedCanvasReportsAndSetsTheRootsValues)
{
    GameObject* root = MakeCanvas("root");
    // World space is requested for the nested canvas, yet its getter below answers with the root's
    // overlay mode: below a root, the root's mode is the one in force.
    GameObject* nested = MakeCanvas("nested", root, UI::kCanvasWorldSpace);
    UI::Canvas* inner = CanvasOf(nested);
    ASSERT_EQ(inner->GetParentCanvas(), CanvasOf(root));
    EXPECT_EQ(inner->GetRenderMode(), UI::kCanvasScreenSpaceOverlay);
    // Set through the nested canvas, the value lands in the root, and both getters then read the
    // same 4.
    inner->SetScaleFactor(4.0f);
    EXPECT_EQ(CanvasOf(root)->GetScaleFactor(), 4.0f);
    EXPECT_EQ(inner->GetScaleFactor(), 4.0f);
    // A nested canvas without override sorting is held in its root's child list and stays out of
    // the manager's root list.
    EXPECT_FALSE(IsRoot(inner));
    EXPECT_EQ(CanvasOf(root)->GetChildCanvases(), (std::vector<UI::Canvas*>{inner}));
    DestroyUIObject(root);
}

TEST_F(CanvasScene, ACameraModeRootFillsItsCamerasViewInFrontOfIt)
{
    // From here on the expected sizes come from this 800 by 600 window, not from the fixture's
    // 1024 by 768 screen.
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 800.0f, 600.0f));
    GameObject* eye = MakeUIObject("eye", nullptr, {kClassCamera});
    Camera* camera = ComponentOf<Camera>(eye);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    RectOf(eye)->SetLocalPosition(Vector3f(1.0f, 2.0f, -10.0f));
    GameObject* root = MakeCanvas("root", nullptr, UI::kCanvasScreenSpaceCamera);
    UI::Canvas* canvas = CanvasOf(root);

    // Without a camera the canvas is an overlay canvas.
    EXPECT_EQ(canvas->GetRenderMode(), UI::kCanvasScreenSpaceOverlay);
    canvas->SetCamera(camera);
    EXPECT_EQ(canvas->GetRenderMode(), UI::kCanvasScreenSpaceCamera);
    canvas->UpdateRectTransform(true);
    UI::RectTransform* rect = RectOf(root);
    // An orthographic size of 5 is half the visible height, so 10 units are spread over 600
    // pixels: 10 / 600 = 1 / 60 unit per pixel. The size delta can then stay in pixels.
    EXPECT_FLOAT_EQ(rect->GetLocalScale().x, 1.0f / 60.0f);
    EXPECT_EQ(rect->GetSizeDelta().x, 800.0f);
    EXPECT_EQ(rect->GetSizeDelta().y, 600.0f);
    Vector3f placed = rect->GetWorldPosition();
    // The canvas is centred on the camera's axis, hence the camera's own x and y. In depth it
    // stands at the plane distance of 100 ahead: -10 + 100 = 90.
    EXPECT_FLOAT_EQ(placed.x, 1.0f);
    EXPECT_FLOAT_EQ(placed.y, 2.0f);
    EXPECT_FLOAT_EQ(placed.z, 90.0f);
    EXPECT_EQ(canvas->PlaceInFrontOfCamera(), 0) << "already there";

    // A perspective camera: the visible height at the plane distance over the pixels.
    camera->SetOrthographic(false);
    camera->SetFov(60.0f);
    canvas->UpdateRectTransform(true);
    // At 60 degrees, half the view is 30 degrees: 2 * 100 * tan(30°) is about 115.47 units, and
    // over 600 pixels that gives a scale near 0.1925.
    EXPECT_NEAR(rect->GetLocalScale().y, 2.0f * 100.0f * std::tan(30.0f * 3.14159265f / 180.0f) / 600.0f, 1e-6f);

    // A camera inside its own canvas does not move it.
    eye->GetTransform()->SetParent(rect, kWorldPositionStays);
    // The offset makes sure that the canvas is not already at the plane distance; a result of 0
    // therefore means that placement was skipped, not that it had nothing to do.
    RectOf(eye)->SetLocalPosition(Vector3f(0.0f, 0.0f, -3.0f));
    Vector3f before = rect->GetWorldPosition();
    EXPECT_EQ(canvas->PlaceInFrontOfCamera(), 0);
    EXPECT_EQ(rect->GetWorldPosition().z, before.z);
    // The camera's object is a child of the canvas by now and goes with it, so it gets no destroy
    // call of its own.
    DestroyUIObject(root);
}

TEST_F(CanvasScene, DisablingTheMiddleCanvasHandsItsChildToTheRoot)
{
    GameObject* root = MakeCanvas("root");
    GameObject* middle = MakeCanvas("middle", root);
    GameObject* inner = MakeCanvas("inner", middle);
    EXPECT_EQ(CanvasOf(inner)->GetParentCanvas(), CanvasOf(middle));

    // A disabled canvas drops out of the tree, and its child canvas is attached to the nearest
    // enabled canvas above, here the root. The disabled one has no parent canvas and no place in
    // the root list.
    CanvasOf(middle)->SetEnabled(false);
    EXPECT_EQ(CanvasOf(inner)->GetParentCanvas(), CanvasOf(root));
    EXPECT_EQ(CanvasOf(root)->GetChildCanvases(), (std::vector<UI::Canvas*>{CanvasOf(inner)}));
    EXPECT_EQ(CanvasOf(middle)->GetParentCanvas(), nullptr);
    EXPECT_FALSE(IsRoot(CanvasOf(middle)));

    // No enabled canvas is left above the inner one, so it becomes a root itself although its game
    // object still has parents.
    CanvasOf(root)->SetEnabled(false);
    EXPECT_EQ(CanvasOf(inner)->GetParentCanvas(), nullptr);
    EXPECT_TRUE(IsRoot(CanvasOf(inner)));

    // Enabling has to take canvases back from further up: the inner canvas must leave the root
    // list and end up below the middle one, its nearest enabled ancestor.
    CanvasOf(root)->SetEnabled(true);
    CanvasOf(middle)->SetEnabled(true);
    EXPECT_EQ(CanvasOf(inner)->GetParentCanvas(), CanvasOf(middle));
    EXPECT_FALSE(IsRoot(CanvasOf(inner)));
    DestroyUIObject(root);
    // The root list belongs to the shared manager and outlives the test. An entry left behind
    // would be a dangling pointer that later tests could run into.
    EXPECT_TRUE(GetCanvasRenderingManager().GetRootCanvases().empty());
}

TEST_F(CanvasScene, ANestedCanvasThatOverridesSortingIsListedAsARoot)
{
    GameObject* root = MakeCanvas("root");
    GameObject* popup = MakeCanvas("popup", root);
    UI::Canvas* canvas = CanvasOf(popup);
    EXPECT_FALSE(IsRoot(canvas));
    canvas->SetOverrideSorting(true);
    // The lists are looked at after the consistency check, both here and when the override is
    // taken back, so the test vouches for the tree at that point and not straight after the
    // setter.
    canvas->CheckConsistency();
    EXPECT_TRUE(IsRoot(canvas));
    // The link upwards stays while the downward one is cut: the canvas knows its parent canvas,
    // but a walk through the root's child canvases no longer meets it.
    EXPECT_EQ(canvas->GetParentCanvas(), CanvasOf(root));
    EXPECT_TRUE(CanvasOf(root)->GetChildCanvases().empty());
    EXPECT_EQ(&canvas->GetSortingCanvas(), canvas);
    canvas->SetOverrideSorting(false);
    canvas->CheckConsistency();
    EXPECT_FALSE(IsRoot(canvas));
    EXPECT_EQ(&canvas->GetSortingCanvas(), CanvasOf(root));
    DestroyUIObject(root);
}

TEST_F(CanvasScene, OverlayRootsAreListedBySortingOrderAfterEqualOnes)
{
    // Plain UI objects instead of MakeCanvas, because mode and sorting order are to be set while
    // the canvas is disabled.
    GameObject* first = MakeUIObject("first", nullptr, {kClassCanvas});
    GameObject* second = MakeUIObject("second", nullptr, {kClassCanvas});
    GameObject* third = MakeUIObject("third", nullptr, {kClassCanvas});
    const int orders[] = {5, -1, 5};
    GameObject* objects[] = {first, second, third};
    for (int i = 0; i < 3; ++i)
    {
        UI::Canvas* canvas = CanvasOf(objects[i]);
        canvas->SetEnabled(false);
        canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
        canvas->SetSortingOrder(orders[i]);
    }
    // Enabling goes first (5), second (-1), third (5). The -1 is put before the first 5, and the
    // later 5 goes behind the equal one already there, which gives second, first, third.
    for (GameObject* gameObject : objects)
        CanvasOf(gameObject)->SetEnabled(true);
    EXPECT_EQ(GetCanvasRenderingManager().GetRootCanvases(),
              (std::vector<UI::Canvas*>{CanvasOf(second), CanvasOf(first), CanvasOf(third)}));
    // The render order is the place in that list counted from 0, so the first canvas, behind the
    // one with -1, gets 1.
    EXPECT_EQ(GetCanvasRenderingManager().GetRenderOrder(*CanvasOf(first)), 1);
    for (GameObject* gameObject : objects)
        DestroyUIObject(gameObject);
}

TEST_F(CanvasScene, TheDefaultMaterialsAreMadeOnceFromTheBuiltInUIShaders)
{
    // The shaders' programs are for the GLES devices.
    UIDeviceScope device;
    auto* mapper = static_cast<ScriptMapper*>(CreateObjectOfClass(kClassScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kScriptMapperSlot, mapper);
    // The failed lookup must not be remembered: the same getter has to deliver a material further
    // down, once the shaders are registered.
    EXPECT_EQ(UI::Canvas::GetDefaultMaterial(), nullptr) << "no shader, no material";
    std::vector<Shader*> shaders;
    for (const databuilder::BuiltinShaderText& builtin : databuilder::GetBuiltinShaderTexts())
    {
        std::string file = builtin.resourceName;
        if (file != "UI-Default.shader" && file != "UI-DefaultFont.shader")
            continue;
        std::string name = file == "UI-Default.shader" ? "UI/Default" : "UI/Default Font";
        // The name is chosen here from the file name, so this checks that the shader text declares
        // the same name; the mapper is given this name and not one read from the script.
        EXPECT_NE(std::string(builtin.text).find("Shader \"" + name + "\""), std::string::npos) << file;
        auto* shader = static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
        shader->Reset();
        ASSERT_TRUE(shader->SetScript(builtin.text)) << name;
        shader->AfterLoad(kAfterLoadInstantiate);
        mapper->AddShader(PPtr<Shader>(shader), name);
        shaders.push_back(shader);
    }
    // Stops the test unless both files were found exactly once; the materials below need both
    // shaders.
    ASSERT_EQ(shaders.size(), 2u);

    struct Case
    {
        Ormel::Material* (*get)();
        const char* name;
        const char* shader;
    };
    const Case cases[] = {{UI::Canvas::GetDefaultMaterial, "Default UI Material", "UI/Default"},
                          {UI::Canvas::GetDefaultTextMaterial, "Default Text Material", "UI/Default Font"}};
    for (const Case& c : cases)
    {
        Ormel::Material* material = c.get();
        ASSERT_NE(material, nullptr) << c.name;
        EXPECT_STREQ(material->GetName(), c.name);
        EXPECT_EQ(material->GetHideFlags(), 13);
        // Compared by pointer: the material must use the very shader object registered in the
        // mapper, not another with the same name.
        EXPECT_EQ(material->GetShader(), mapper->FindShader(c.shader));
        EXPECT_EQ(c.get(), material) << "made once";
        for (const char* property : {"_MainTex", "_Stencil", "_StencilOp", "_StencilComp", "_StencilReadMask",
                                     "_StencilWriteMask", "_ColorMask"})
            EXPECT_TRUE(material->HasProperty(FastPropertyName(property))) << c.name << " " << property;
        EXPECT_EQ(material->GetFloat(FastPropertyName("_ColorMask")), 15.0f);
    }
    // The slot is emptied before the mapper is deleted, so that the context never holds a pointer
    // to a deleted manager.
    SetManagerInContext(kScriptMapperSlot, nullptr);
    DeleteObject(mapper);
    // The process would keep them; the test program's leak check would not.
    for (const Case& c : cases)
        DestroyObjectHighLevel(c.get());
    // The shaders go after the materials that refer to them.
    for (Shader* shader : shaders)
        DestroyObjectHighLevel(shader);
}

TEST_F(CanvasScene, StoredFieldsInTheirOrder)
{
    GameObject* root = MakeCanvas("root");
    TypeTree tree;
    BuildTypeTreeOfObject(*CanvasOf(root), tree, 0);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(std::string(child.m_Name.c_str()));
    // Just the end of the field list is compared, since the fields of the base classes come before
    // it and may change without affecting the canvas's own order.
    const std::vector<std::string> tail = {"m_RenderMode",      "m_Camera",         "m_PlaneDistance",
                                           "m_PixelPerfect",    "m_ReceivesEvents", "m_OverrideSorting",
                                           "m_OverridePixelPerfect", "m_SortingLayerID", "m_SortingOrder"};
    // Must stop the test when it fails: with fewer names than the tail has, the iterator below
    // would point before the start of the vector.
    ASSERT_GE(names.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - (long)tail.size(), names.end()), tail);
    // The last field is m_SortingOrder, so this pins its stored width to 16 bits: values outside
    // -32768 to 32767 do not fit in the stored form.
    EXPECT_EQ(tree.m_Children.back().m_Type, "SInt16");
    EXPECT_EQ(tree.m_Version, 2);
    const TypeTree* camera = TypeTreeFindFieldByPath(tree, "m_Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->m_Type, "PPtr<Camera>");
    EXPECT_EQ(camera->m_MetaFlag & 0x800u, 0x800u);
    DestroyUIObject(root);
}
