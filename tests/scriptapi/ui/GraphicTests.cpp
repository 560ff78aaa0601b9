// Graphics on real canvases, rect transforms and canvas renderers: what a change queues, the
// quads handed to the renderer, the graphic registry across parent changes, hit tests through
// canvas groups and masks, colour fades; maskable graphics' stencil requests, raw images, the
// stencil material table and masks' render materials.
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <cstring>
#include <limits>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/Graphics/RenderTexture.h"
#include "scriptapi/ui/Mask.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Core/GameCode/GameCodeTestSupport.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/scriptapi/ui/GraphicTestScene.h"
#include "tests/scriptapi/ui/UITestClasses.h"

namespace
{
using OrmelEngine::Color;
using OrmelEngine::Rect;
using OrmelEngine::Vector2;
using OrmelEngine::UI::CanvasUpdate;
using OrmelEngine::UI::CanvasUpdateRegistry;
using OrmelEngine::UI::Graphic;
using OrmelEngine::UI::GraphicRegistry;
using OrmelEngine::UI::Mask;
using OrmelEngine::UI::MaskableGraphic;
using OrmelEngine::UI::RawImage;
using OrmelEngine::UI::StencilMaterial;
using ScriptMaterial = OrmelEngine::Material;
using uitest::Journal;

const char kStencilShader[] = R"(Shader "Test/Stencil" {
    Properties {
        _MainTex ("Base", 2D) = "white" {}
        _Stencil ("Stencil", Float) = 0
        _StencilComp ("Comparison", Float) = 8
        _ColorMask ("Colour mask", Float) = 15
    }
    SubShader { Pass { } }
})";
const char kPlainShader[] = R"(Shader "Test/Plain" { SubShader { Pass { } } })";

class Graphics : public uitest::GraphicScene
{
};

void ExpectCorner(const UI::UIVertex& vertex, float x, float y, float u, float v, const char* what)
{
    EXPECT_FLOAT_EQ(vertex.position.x, x) << what;
    EXPECT_FLOAT_EQ(vertex.position.y, y) << what;
    EXPECT_EQ(vertex.position.z, 0.0f) << what;
    EXPECT_FLOAT_EQ(vertex.uv0.x, u) << what;
    EXPECT_FLOAT_EQ(vertex.uv0.y, v) << what;
}
} // namespace

TEST_F(Graphics, AChangeQueuesOnlyWhatItDirtiesAndOnlyWhileActive)
{
    Ormel::GameObject* element = Make("element", m_Root, {uitest::PlainGraphic::StaticClass()});
    auto* graphic = Script<uitest::PlainGraphic>(element);
    ASSERT_NE(graphic, nullptr);
    Frame();
    ASSERT_FALSE(graphic->m_VertsDirty || graphic->m_MaterialDirty);

    graphic->set_color(Color{1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_FALSE(QueuedForGraphics(graphic)) << "the same colour";
    graphic->set_color(Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(QueuedForGraphics(graphic));
    EXPECT_TRUE(graphic->m_VertsDirty);
    EXPECT_FALSE(graphic->m_MaterialDirty) << "a colour is vertices only";

    // Stages other than PreRender leave the flags.
    for (CanvasUpdate stage : {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout,
                               CanvasUpdate::LatePreRender})
    {
        graphic->Rebuild(stage);
        EXPECT_TRUE(graphic->m_VertsDirty) << uitest::StageName(stage);
    }
    Frame();
    EXPECT_FALSE(graphic->m_VertsDirty);
    EXPECT_EQ(Renderer(element)->GetVertices()[0].color.r, 255);
    EXPECT_EQ(Renderer(element)->GetVertices()[0].color.g, 0);

    ScriptMaterial* material = NewMaterial(kPlainShader);
    graphic->set_material(material);
    EXPECT_TRUE(graphic->m_MaterialDirty);
    Frame();
    graphic->set_material(material);
    EXPECT_FALSE(QueuedForGraphics(graphic)) << "the same material";
    EXPECT_EQ(graphic->CallGetMaterial(), material);
    graphic->set_material(nullptr);
    EXPECT_EQ(graphic->CallGetMaterial(), graphic->CallGetDefaultMaterial());
    Frame();

    // Inactive: stored, not queued; drawn after the next enable.
    element->Deactivate(kNormalDeactivate);
    EXPECT_EQ(Renderer(element)->GetVertexCount(), 0) << "a disabled graphic's renderer is cleared";
    graphic->set_color(Color{0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_FALSE(QueuedForGraphics(graphic));
    EXPECT_FALSE(graphic->m_VertsDirty);
    element->Activate();
    Frame();
    ASSERT_EQ(Renderer(element)->GetVertexCount(), 4);
    EXPECT_EQ(Renderer(element)->GetVertices()[0].color.b, 255);
}

TEST_F(Graphics, ThePlainQuadGoesClockwiseFromTheLowerLeftAndNegativeSizesDrawNothing)
{
    Ormel::GameObject* element =
        Make("element", m_Root, {uitest::PlainGraphic::StaticClass(), uitest::VertexProbe::StaticClass()});
    auto* graphic = Script<uitest::PlainGraphic>(element);
    graphic->set_color(Color{1.0f, 0.5f, 0.0f, 0.25f});
    Frame();
    UI::CanvasRenderer* renderer = Renderer(element);
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    const UI::UIVertex* v = renderer->GetVertices();
    ExpectCorner(v[0], -50.0f, -25.0f, 0.0f, 0.0f, "bottom-left");
    ExpectCorner(v[1], -50.0f, 25.0f, 0.0f, 1.0f, "top-left");
    ExpectCorner(v[2], 50.0f, 25.0f, 1.0f, 1.0f, "top-right");
    ExpectCorner(v[3], 50.0f, -25.0f, 1.0f, 0.0f, "bottom-right");
    EXPECT_EQ(v[0].color.r, 255);
    EXPECT_EQ(v[0].color.g, 127);
    EXPECT_EQ(v[0].color.b, 0);
    EXPECT_EQ(v[0].color.a, 63);
    EXPECT_EQ(v[0].normal.z, -1.0f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"modify 4"}));

    // The pool's lists have room for 300 vertices and come back empty.
    auto* list = Graphic::VboPool()->Get();
    EXPECT_GE(list->get_Capacity(), Graphic::kVboCapacity);
    EXPECT_EQ(list->get_Count(), 0);
    Graphic::VboPool()->Release(list);

    // A negative width: no vertices, the modifiers still run.
    Journal().clear();
    static_cast<UI::RectTransform*>(element->GetTransform())->SetSizeDelta(Vector2f(-10.0f, 50.0f));
    Frame();
    EXPECT_EQ(renderer->GetVertexCount(), 0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"modify 0"}));
}

// A graphic whose query found no vertex modifier skips the query only until a component list
// changes or a behaviour takes another script: each of these is seen at the next rebuild.
TEST_F(Graphics, VertexModifiersArrivingOrLeavingAfterARebuildAreSeenAtTheNext)
{
    using Lines = std::vector<std::string>;
    Ormel::GameObject* element = Make("element", m_Root, {uitest::PlainGraphic::StaticClass()});
    auto* graphic = Script<uitest::PlainGraphic>(element);
    auto rebuild = [&] {
        Journal().clear();
        graphic->CallSetVerticesDirty();
        Frame();
        return Journal();
    };
    EXPECT_EQ(rebuild(), Lines{});
    EXPECT_EQ(rebuild(), Lines{});

    // A behaviour without a script is no modifier; given the probe's script it is one.
    auto* probe = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*element, kClassBrevixBehaviour, nullptr));
    EXPECT_EQ(rebuild(), Lines{});
    probe->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(uitest::VertexProbe::StaticClass())));
    EXPECT_EQ(rebuild(), Lines{"modify 4"});
    EXPECT_EQ(rebuild(), Lines{"modify 4"});

    // Removed again: no modifier runs, and the next rebuild still finds none.
    DestroyObjectHighLevel(probe);
    EXPECT_EQ(rebuild(), Lines{});
    EXPECT_EQ(rebuild(), Lines{});
    EXPECT_EQ(Renderer(element)->GetVertexCount(), 4);
}

// The graphic hands its vertices to the renderer it holds while that one lives; once it is gone
// the next rebuild finds the one that replaced it.
TEST_F(Graphics, ARebuildAfterTheRendererWasReplacedFillsTheNewOne)
{
    Ormel::GameObject* element = Make("element", m_Root, {uitest::PlainGraphic::StaticClass()});
    auto* graphic = Script<uitest::PlainGraphic>(element);
    Frame();
    ASSERT_EQ(Renderer(element)->GetVertexCount(), 4);
    DestroyObjectHighLevel(Renderer(element));
    ASSERT_EQ(Renderer(element), nullptr);
    auto* replacement =
        static_cast<UI::CanvasRenderer*>(CreateAndAddComponent(*element, kClassCanvasRenderer, nullptr));
    graphic->CallSetVerticesDirty();
    Frame();
    EXPECT_EQ(replacement->GetVertexCount(), 4);
}

TEST_F(Graphics, TheRegistryFollowsParentChangesAndHitsPassTheFiltersAbove)
{
    Ormel::GameObject* otherRoot = Make("other canvas", nullptr, {});
    CreateAndAddComponent(*otherRoot, kClassCanvas, nullptr);
    Ormel::GameObject* grandparent = Make("grandparent", m_Root, {});
    Ormel::GameObject* parent = Make("parent", grandparent, {});
    Ormel::GameObject* element = Make("element", parent, {uitest::PlainGraphic::StaticClass()});
    auto* graphic = Script<uitest::PlainGraphic>(element);
    OrmelEngine::Canvas* a = CanvasOf(m_Root);
    OrmelEngine::Canvas* b = CanvasOf(otherRoot);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(a)->IndexOf(graphic), 0);

    element->GetTransform()->SetParent(otherRoot->GetTransform(), kLocalPositionStays);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(a)->IndexOf(graphic), -1);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(b)->IndexOf(graphic), 0);
    EXPECT_EQ(graphic->get_canvas(), b);
    element->GetTransform()->SetParent(parent->GetTransform(), kLocalPositionStays);
    EXPECT_EQ(graphic->get_canvas(), a);

    // Groups: one ignoring its parents on the parent hides a non-blocking grandparent group;
    // a non-blocking group on the parent itself stops the hit.
    auto* grandGroup = static_cast<UI::CanvasGroup*>(CreateAndAddComponent(*grandparent, kClassCanvasGroup, nullptr));
    auto* parentGroup = static_cast<UI::CanvasGroup*>(CreateAndAddComponent(*parent, kClassCanvasGroup, nullptr));
    const Vector2 point{5.0f, 5.0f};
    EXPECT_TRUE(graphic->Raycast(point, nullptr));
    grandGroup->SetBlocksRaycasts(false);
    EXPECT_FALSE(graphic->Raycast(point, nullptr)) << "a grandparent group that blocks nothing";
    parentGroup->SetIgnoreParentGroups(true);
    EXPECT_TRUE(graphic->Raycast(point, nullptr)) << "hidden by the group that ignores its parents";
    parentGroup->SetBlocksRaycasts(false);
    EXPECT_FALSE(graphic->Raycast(point, nullptr)) << "the ignoring group itself is still asked";
}

// An enabled graphic's search for its canvas and for the listeners beside it answers what is
// there now: canvases added, switched off and on, and removed since an earlier search, and a
// listener added after a switch that found none.
TEST_F(Graphics, AnEnabledGraphicFindsTheCanvasAndListenersThereNow)
{
    Ormel::GameObject* parent = Make("parent", m_Root, {});
    Ormel::GameObject* element = Make("element", parent, {RawImage::StaticClass()});
    auto* image = Script<RawImage>(element);
    OrmelEngine::Canvas* rootCanvas = CanvasOf(m_Root);
    auto switchOffAndOn = [&] {
        element->Deactivate(kNormalDeactivate);
        element->Activate();
    };
    switchOffAndOn();
    EXPECT_EQ(image->get_canvas(), rootCanvas);

    CreateAndAddComponent(*parent, kClassCanvas, nullptr);
    OrmelEngine::Canvas* nearCanvas = CanvasOf(parent);
    struct Step
    {
        const char* what;
        std::function<void()> change;
        OrmelEngine::Canvas* canvas;
    };
    const Step steps[] = {
        {"a canvas added on the parent", [] {}, nearCanvas},
        {"it switched off", [&] { NativeCanvas(parent)->SetEnabled(false); }, rootCanvas},
        {"and on", [&] { NativeCanvas(parent)->SetEnabled(true); }, nearCanvas},
        {"its object switched off", [&] { parent->Deactivate(kNormalDeactivate); }, nullptr},
        {"and on", [&] { parent->Activate(); }, nearCanvas},
        {"it removed", [&] { DestroyObjectHighLevel(NativeCanvas(parent)); }, rootCanvas},
    };
    for (const Step& step : steps)
    {
        step.change();
        if (step.canvas == nullptr)
            continue;
        switchOffAndOn();
        EXPECT_EQ(image->get_canvas(), step.canvas) << step.what;
        EXPECT_GE(GraphicRegistry::GetGraphicsForCanvas(step.canvas)->IndexOf(image), 0) << step.what;
    }

    // A mask added beside the graphic is told when the graphic is switched off: it marks the
    // renderer as its mask again.
    auto* maskBehaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*element, kClassBrevixBehaviour, nullptr));
    maskBehaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(Mask::StaticClass())));
    Renderer(element)->SetIsMask(false);
    image->set_enabled(false);
    EXPECT_TRUE(Renderer(element)->GetIsMask());
    image->set_enabled(true);
}

TEST_F(Graphics, FadesMoveTheRenderersColourNeverTheGraphics)
{
    Ormel::GameObject* element = Make("element", m_Root, {uitest::PlainGraphic::StaticClass()});
    auto* graphic = Script<uitest::PlainGraphic>(element);
    UI::CanvasRenderer* renderer = Renderer(element);
    renderer->SetColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));

    graphic->CrossFadeColor(Color{0.2f, 0.4f, 0.6f, 1.0f}, 1.0f, true, true);
    EXPECT_EQ(graphic->m_ColorTweenRunner->m_Tween, nullptr) << "no fade to the current colour";
    graphic->CrossFadeColor(Color{1.0f, 0.0f, 0.0f, 1.0f}, 1.0f, true, true);
    EXPECT_NE(graphic->m_ColorTweenRunner->m_Tween, nullptr);

    // On an inactive object a fade ends at once: the alpha alone moves.
    element->Deactivate(kNormalDeactivate);
    renderer->SetColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    graphic->CrossFadeAlpha(0.5f, 1.0f, true);
    EXPECT_FLOAT_EQ(renderer->GetColor().r, 0.2f);
    EXPECT_FLOAT_EQ(renderer->GetColor().g, 0.4f);
    EXPECT_FLOAT_EQ(renderer->GetColor().b, 0.6f);
    EXPECT_FLOAT_EQ(renderer->GetColor().a, 0.5f);
    EXPECT_EQ(graphic->get_color().a, 1.0f) << "the graphic's own colour";
    EXPECT_EQ(graphic->get_color().g, 1.0f);
}

TEST_F(Graphics, AMaskableGraphicAsksForOneStencilBitPerEnabledMaskLevel)
{
    ScriptMaterial* material = NewMaterial(kStencilShader);
    // A chain of mask levels, each with a graphic and a mask, the image at the bottom.
    auto chain = [&](int levels, Ormel::GameObject*& bottom) {
        Ormel::GameObject* parent = m_Root;
        for (int i = 0; i < levels; ++i)
        {
            parent = Make("level", parent, {uitest::PlainGraphic::StaticClass(), Mask::StaticClass()});
            Script<uitest::PlainGraphic>(parent)->set_material(material);
        }
        bottom = Make("image", parent, {RawImage::StaticClass()});
        auto* image = Script<RawImage>(bottom);
        image->set_material(material);
        return image;
    };
    struct Case
    {
        int levels;
        const char* expected;
        int32_t stencil;
    };
    for (const Case& c : {Case{0, "M", 0}, Case{2, "Stencil 3 (M)", 2}, Case{9, "Stencil 255 (M)", 8}})
    {
        Ormel::GameObject* bottom = nullptr;
        RawImage* image = chain(c.levels, bottom);
        Frame();
        EXPECT_EQ(NameOf(Renderer(bottom)->GetMaterialID()), c.expected) << c.levels << " levels";
        EXPECT_EQ(image->m_StencilValue, c.stencil) << c.levels << " levels";
    }

    // Only a disabled mask above: included, depth 0, and the base material.
    Ormel::GameObject* holder = Make("disabled mask", m_Root, {uitest::PlainGraphic::StaticClass(), Mask::StaticClass()});
    Script<uitest::PlainGraphic>(holder)->set_material(material);
    Script<Mask>(holder)->set_enabled(false);
    Ormel::GameObject* under = Make("image", holder, {RawImage::StaticClass()});
    RawImage* image = Script<RawImage>(under);
    image->set_material(material);
    Frame();
    EXPECT_TRUE(image->m_IncludeForMasking);
    EXPECT_EQ(NameOf(Renderer(under)->GetMaterialID()), "M");

    // Under an enabled mask, then no longer maskable.
    Script<Mask>(holder)->set_enabled(true);
    Frame();
    EXPECT_EQ(NameOf(Renderer(under)->GetMaterialID()), "Stencil 1 (M)");
    image->set_maskable(false);
    EXPECT_EQ(image->CallGetMaterial(), material);
}

TEST_F(Graphics, ARawImageSpansItsPixelsShareAndSizesItselfFromTheUVRect)
{
    auto* texture = brevix::New<OrmelEngine::Texture2D>();
    texture->ctor_size(101, 50);
    m_Made.push_back(texture->GetInstanceID());
    Ormel::GameObject* element = Make("image", m_Root, {RawImage::StaticClass()}, Vector2f(101.0f, 50.0f));
    auto* image = Script<RawImage>(element);
    image->set_texture(texture);
    Frame();
    UI::CanvasRenderer* renderer = Renderer(element);
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    const UI::UIVertex* v = renderer->GetVertices();
    EXPECT_FLOAT_EQ(v[0].position.x, -50.5f);
    EXPECT_NEAR(v[2].position.x, (101.0f / 102.0f - 0.5f) * 101.0f, 1e-4);
    EXPECT_NEAR(v[2].position.x, 49.51f, 0.01f);
    EXPECT_FLOAT_EQ(v[0].position.y, -25.0f);
    EXPECT_FLOAT_EQ(v[2].position.y, 25.0f);
    EXPECT_EQ(renderer->GetTextureID(), texture->GetInstanceID());

    image->set_uvRect(Rect{0.0f, 0.0f, 2.0f, 2.0f});
    image->CallSetNativeSize();
    auto* rect = static_cast<UI::RectTransform*>(element->GetTransform());
    EXPECT_EQ(rect->GetSizeDelta().x, 202.0f);
    EXPECT_EQ(rect->GetSizeDelta().y, 100.0f);
    EXPECT_EQ(rect->GetAnchorMax().x, rect->GetAnchorMin().x);
    Frame();
    EXPECT_FLOAT_EQ(renderer->GetVertices()[2].uv0.x, 2.0f);

    // A render texture reads its size through its own properties.
    auto* target = brevix::New<OrmelEngine::RenderTexture>();
    target->ctor(64, 32, 0);
    m_Made.push_back(target->GetInstanceID());
    image->set_texture(target);
    image->set_uvRect(Rect{0.0f, 0.0f, 1.0f, 1.0f});
    image->CallSetNativeSize();
    EXPECT_EQ(rect->GetSizeDelta().x, 64.0f);
    EXPECT_EQ(rect->GetSizeDelta().y, 32.0f);

    // No texture: the white texture in the image's colour.
    image->set_texture(nullptr);
    image->set_color(Color{0.0f, 1.0f, 0.0f, 1.0f});
    Frame();
    EXPECT_EQ(renderer->GetTextureID(), Texture2D::GetWhiteTexture()->GetInstanceID());
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    EXPECT_EQ(renderer->GetVertices()[0].color.g, 255);
    EXPECT_EQ(renderer->GetVertices()[0].color.r, 0);
}

// A graphic without vertex modifiers writes its quad straight into the renderer (in a run, or in
// its own rebuild when its material is dirty too); one with a modifier fills the list first.
// Both ways must store the same records, for the plain quad and a raw image, through colour
// changes the graphic learns of only at the rebuild (a stored field written directly) and a
// texture destroyed under a raw image (the white one's size then).
TEST_F(Graphics, TheQuadWrittenInPlaceIsTheQuadTheListWouldHold)
{
    auto* texture = brevix::New<OrmelEngine::Texture2D>();
    texture->ctor_size(101, 50);
    m_Made.push_back(texture->GetInstanceID());
    struct Pair
    {
        Ormel::GameObject* inPlace;
        Ormel::GameObject* listed;
    };
    auto makePair = [&](brevix::Class* klass) {
        Pair pair{Make("in place", m_Root, {klass}, Vector2f(101.0f, 50.0f)),
                  Make("listed", m_Root, {klass, uitest::VertexProbe::StaticClass()}, Vector2f(101.0f, 50.0f))};
        return pair;
    };
    const Pair plain = makePair(uitest::PlainGraphic::StaticClass());
    const Pair raw = makePair(RawImage::StaticClass());
    Script<RawImage>(raw.inPlace)->set_texture(texture);
    Script<RawImage>(raw.listed)->set_texture(texture);
    Frame();

    auto expectSame = [&](const Pair& pair, const char* what) {
        UI::CanvasRenderer* a = Renderer(pair.inPlace);
        UI::CanvasRenderer* b = Renderer(pair.listed);
        ASSERT_EQ(a->GetVertexCount(), 4) << what;
        ASSERT_EQ(b->GetVertexCount(), 4) << what;
        EXPECT_EQ(std::memcmp(a->GetVertices(), b->GetVertices(), 4 * sizeof(UI::UIVertex)), 0) << what;
    };
    // With the material dirty too a graphic takes its own rebuild rather than a run's.
    auto rebuild = [&](const Pair& pair, Color colour, bool material = false) {
        for (Ormel::GameObject* gameObject : {pair.inPlace, pair.listed})
        {
            Script<Graphic>(gameObject)->m_Color = colour;
            Script<Graphic>(gameObject)->CallSetVerticesDirty();
            if (material)
                Script<Graphic>(gameObject)->CallSetMaterialDirty();
        }
        Journal().clear();
        Frame();
        // Only the graphic with the probe went through the list.
        EXPECT_EQ(Journal(), (std::vector<std::string>{"modify 4"}));
    };
    for (const Pair* pair : {&plain, &raw})
    {
        const char* what = pair == &plain ? "plain" : "raw image";
        rebuild(*pair, Color{1.0f, 0.5f, 0.0f, 0.25f});
        expectSame(*pair, what);
        EXPECT_EQ(Renderer(pair->inPlace)->GetVertices()[3].color.g, 127) << what;
        // The colour's bytes are kept for the next rebuild only while the colour stays.
        for (bool material : {false, true})
        {
            const float red = material ? 1.0f : 0.0f;
            rebuild(*pair, Color{red, 0.0f, 1.0f, 1.0f}, material);
            expectSame(*pair, what);
            EXPECT_EQ(Renderer(pair->inPlace)->GetVertices()[0].color.b, 255) << what;
            EXPECT_EQ(Renderer(pair->inPlace)->GetVertices()[0].color.r, material ? 255 : 0) << what;
        }
    }
    EXPECT_NEAR(Renderer(raw.inPlace)->GetVertices()[2].position.x, 49.51f, 0.01f);

    // The texture destroyed: both draw over the white texture's pixels.
    DestroyObjectHighLevel(PPtrToObject(texture->GetInstanceID()));
    rebuild(raw, Color{1.0f, 1.0f, 1.0f, 1.0f});
    expectSame(raw, "white");
    const Texture2D* white = Texture2D::GetWhiteTexture();
    const float share = (float)white->GetDataWidth() / (float)(white->GetDataWidth() + (white->GetDataWidth() & 1));
    EXPECT_FLOAT_EQ(Renderer(raw.inPlace)->GetVertices()[2].position.x, (share - 0.5f) * 101.0f);
}

// Raw images following one another in the queue are rebuilt as one run; whatever a run cannot
// write (a vertex modifier, a render texture) takes that image's own rebuild in its place, and
// the run's reuse of the last texture size and pixel share follows each change.
TEST_F(Graphics, ARunOfRawImagesGivesEachItsOwnQuad)
{
    auto makeTexture = [&](int width, int height) {
        auto* texture = brevix::New<OrmelEngine::Texture2D>();
        texture->ctor_size(width, height);
        m_Made.push_back(texture->GetInstanceID());
        return texture;
    };
    OrmelEngine::Texture2D* wide = makeTexture(101, 50);
    OrmelEngine::Texture2D* odd = makeTexture(64, 33);
    auto* target = brevix::New<OrmelEngine::RenderTexture>();
    target->ctor(64, 32, 0);
    m_Made.push_back(target->GetInstanceID());
    struct Case
    {
        OrmelEngine::Texture* texture;
        Rect uv;
        bool probe;
        float x1, y1; // the top-right corner, NaN for no vertices
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rect whole{0.0f, 0.0f, 1.0f, 1.0f};
    const std::vector<Case> cases = {
        {wide, whole, false, (101.0f / 102.0f - 0.5f) * 101.0f, 25.0f},
        {wide, Rect{0.0f, 0.0f, 0.5f, 1.0f}, false, (51.0f / 52.0f - 0.5f) * 101.0f, 25.0f},
        {odd, whole, false, 50.5f, (33.0f / 34.0f - 0.5f) * 50.0f},
        {odd, whole, true, 50.5f, (33.0f / 34.0f - 0.5f) * 50.0f},
        {target, whole, false, 50.5f, 25.0f},
        {wide, Rect{0.0f, 0.0f, 2.0f, 1.0f}, false, (202.0f / 202.0f - 0.5f) * 101.0f, 25.0f},
        {wide, whole, false, nan, nan}, // a negative width
        {wide, whole, false, (101.0f / 102.0f - 0.5f) * 101.0f, 25.0f},
    };
    std::vector<Ormel::GameObject*> images;
    for (const Case& c : cases)
    {
        std::initializer_list<brevix::Class*> plain = {RawImage::StaticClass()};
        std::initializer_list<brevix::Class*> probed = {RawImage::StaticClass(), uitest::VertexProbe::StaticClass()};
        images.push_back(Make("image", m_Root, c.probe ? probed : plain, Vector2f(101.0f, 50.0f)));
        Script<RawImage>(images.back())->set_texture(c.texture);
        Script<RawImage>(images.back())->set_uvRect(c.uv);
    }
    // The first rebuild finds which have no vertex modifier; the next takes the runs.
    Frame();
    static_cast<UI::RectTransform*>(images[6]->GetTransform())->SetSizeDelta(Vector2f(-1.0f, 50.0f));
    for (Ormel::GameObject* image : images)
        Script<Graphic>(image)->CallSetVerticesDirty();
    Journal().clear();
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"modify 4"}));
    for (size_t i = 0; i < cases.size(); ++i)
    {
        UI::CanvasRenderer* renderer = Renderer(images[i]);
        if (std::isnan(cases[i].x1))
        {
            EXPECT_EQ(renderer->GetVertexCount(), 0) << "image " << i;
            continue;
        }
        ASSERT_EQ(renderer->GetVertexCount(), 4) << "image " << i;
        EXPECT_FLOAT_EQ(renderer->GetVertices()[0].position.x, -50.5f) << "image " << i;
        EXPECT_FLOAT_EQ(renderer->GetVertices()[2].position.x, cases[i].x1) << "image " << i;
        EXPECT_FLOAT_EQ(renderer->GetVertices()[2].position.y, cases[i].y1) << "image " << i;
        EXPECT_FLOAT_EQ(renderer->GetVertices()[2].uv0.x, cases[i].uv.m_Width) << "image " << i;
    }
}

// A run longer than one chunk keeps the size it read of a texture from chunk to chunk, and the
// next pass reads it again: a texture given a new size between passes reaches every image.
TEST_F(Graphics, ARunReadsATexturesSizeOnceAPassAcrossItsChunks)
{
    auto* native = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_TRUE(native->InitTexture(101, 50, kTexFormatRGBA32, 0, 1));
    m_Made.push_back(native->GetInstanceID());
    auto* texture = static_cast<OrmelEngine::Texture*>(ScriptObjectFor(native));
    constexpr int kImages = 70; // three chunks of a run
    constexpr int kHalf = 45;   // one image in the second chunk shows half the texture's width
    std::vector<Ormel::GameObject*> images;
    for (int i = 0; i < kImages; ++i)
    {
        images.push_back(Make("image", m_Root, {RawImage::StaticClass()}, Vector2f(101.0f, 50.0f)));
        Script<RawImage>(images.back())->set_texture(texture);
        if (i == kHalf)
            Script<RawImage>(images.back())->set_uvRect(Rect{0.0f, 0.0f, 0.5f, 1.0f});
    }
    Frame();
    // The top-right corner of each image for the texture's width and height in pixels.
    auto expectCorners = [&](float width, float height, const char* when) {
        auto shareOf = [](float pixels) {
            const float rounded = std::round(pixels);
            const float even = std::fmod(rounded, 2.0f) == 0.0f ? rounded : rounded + 1.0f;
            return rounded / even;
        };
        for (int i = 0; i < kImages; ++i)
        {
            const float uvWidth = i == kHalf ? 0.5f : 1.0f;
            UI::CanvasRenderer* renderer = Renderer(images[(size_t)i]);
            ASSERT_EQ(renderer->GetVertexCount(), 4) << when << ", image " << i;
            EXPECT_FLOAT_EQ(renderer->GetVertices()[2].position.x, (shareOf(width * uvWidth) - 0.5f) * 101.0f)
                << when << ", image " << i;
            EXPECT_FLOAT_EQ(renderer->GetVertices()[2].position.y, (shareOf(height) - 0.5f) * 50.0f)
                << when << ", image " << i;
        }
    };
    for (Ormel::GameObject* image : images)
        Script<Graphic>(image)->CallSetVerticesDirty();
    Frame();
    expectCorners(101.0f, 50.0f, "first size");
    ASSERT_TRUE(native->InitTexture(64, 33, kTexFormatRGBA32, 0, 1));
    for (Ormel::GameObject* image : images)
        Script<Graphic>(image)->CallSetVerticesDirty();
    Frame();
    expectCorners(64.0f, 33.0f, "new size");
}

// Runs read rectangles and pivots from the engine's table at the places their graphics keep: each
// change reaches the next run, and a place given up and given again belongs to its new element.
TEST_F(Graphics, RunsReadEachRectTransformsOwnPlaceInTheTable)
{
    auto* texture = brevix::New<OrmelEngine::Texture2D>();
    texture->ctor_size(100, 50);
    m_Made.push_back(texture->GetInstanceID());
    std::vector<Ormel::GameObject*> images;
    for (int i = 0; i < 4; ++i)
    {
        images.push_back(Make("image", m_Root, {RawImage::StaticClass()}, Vector2f(100.0f, 50.0f)));
        Script<RawImage>(images.back())->set_texture(texture);
    }
    auto pass = [&] {
        for (Ormel::GameObject* image : images)
            Script<Graphic>(image)->CallSetVerticesDirty();
        Frame();
    };
    // The first rebuild finds there is no vertex modifier, the second runs and takes places.
    Frame();
    pass();
    auto rect = [&](size_t i) { return static_cast<UI::RectTransform*>(images[i]->GetTransform()); };
    rect(0)->SetSizeDelta(Vector2f(60.0f, 20.0f));
    rect(1)->SetPivot(Vector2f(0.0f, 1.0f));
    // Image 3 goes; the next one made takes its place in the table.
    DestroyObjectHighLevel(images[3]);
    images[3] = Make("image", m_Root, {RawImage::StaticClass()}, Vector2f(40.0f, 80.0f));
    Script<RawImage>(images[3])->set_texture(texture);
    Frame();
    pass();
    struct Expected
    {
        float x0, y0, x1, y1;
    };
    const Expected expected[] = {
        {-30.0f, -10.0f, 30.0f, 10.0f}, {0.0f, -50.0f, 100.0f, 0.0f}, {-50.0f, -25.0f, 50.0f, 25.0f},
        {-20.0f, -40.0f, 20.0f, 40.0f}};
    for (size_t i = 0; i < images.size(); ++i)
    {
        UI::CanvasRenderer* renderer = Renderer(images[i]);
        ASSERT_EQ(renderer->GetVertexCount(), 4) << "image " << i;
        EXPECT_FLOAT_EQ(renderer->GetVertices()[0].position.x, expected[i].x0) << "image " << i;
        EXPECT_FLOAT_EQ(renderer->GetVertices()[0].position.y, expected[i].y0) << "image " << i;
        EXPECT_FLOAT_EQ(renderer->GetVertices()[2].position.x, expected[i].x1) << "image " << i;
        EXPECT_FLOAT_EQ(renderer->GetVertices()[2].position.y, expected[i].y1) << "image " << i;
    }
}

// Runs write each renderer at the place its graphic keeps in the renderer state table: a renderer
// replaced on its object (its place given to the new one under a new serial) gets its quad through
// the image's own rebuild, and the next runs write the new one at its own place; the images
// around it are written by the run all along.
TEST_F(Graphics, RunsWriteEachRendererAtItsOwnPlaceAndFollowAReplacedOne)
{
    auto* texture = brevix::New<OrmelEngine::Texture2D>();
    texture->ctor_size(100, 50);
    m_Made.push_back(texture->GetInstanceID());
    std::vector<Ormel::GameObject*> images;
    for (int i = 0; i < 3; ++i)
    {
        images.push_back(Make("image", m_Root, {RawImage::StaticClass()}, Vector2f(100.0f + 10.0f * (float)i, 50.0f)));
        Script<RawImage>(images.back())->set_texture(texture);
    }
    auto pass = [&] {
        for (Ormel::GameObject* image : images)
            Script<Graphic>(image)->CallSetVerticesDirty();
        Frame();
    };
    auto checkQuads = [&](const char* when) {
        for (size_t i = 0; i < images.size(); ++i)
        {
            UI::CanvasRenderer* renderer = Renderer(images[i]);
            ASSERT_EQ(renderer->GetVertexCount(), 4) << when << ", image " << i;
            EXPECT_FLOAT_EQ(renderer->GetVertices()[0].position.x, -50.0f - 5.0f * (float)i) << when << ", image " << i;
            EXPECT_FLOAT_EQ(renderer->GetVertices()[2].position.y, 25.0f) << when << ", image " << i;
        }
    };
    Frame();
    pass();
    checkQuads("first run");
    const UI::CanvasRendererPlace before{Renderer(images[1])->GetStateSlot(), Renderer(images[1])->GetStateSerial()};
    DestroyObjectHighLevel(Renderer(images[1]));
    auto* replacement =
        static_cast<UI::CanvasRenderer*>(CreateAndAddComponent(*images[1], kClassCanvasRenderer, nullptr));
    ASSERT_EQ(replacement->GetStateSlot(), before.slot) << "the place given again";
    ASSERT_NE(replacement->GetStateSerial(), before.serial);
    for (const char* when : {"after the replacement", "the run after"})
    {
        for (Ormel::GameObject* image : images)
            Renderer(image)->SetVertices(nullptr, 0);
        pass();
        checkQuads(when);
    }
}

TEST_F(Graphics, MiscDestroyDetachesAGameObjectAtOnceWhilePlaying)
{
    Ormel::GameObject* parent = Make("parent", m_Root, {});
    Ormel::GameObject* child = Make("child", parent, {});
    auto* calls = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault));
    ASSERT_EQ(GetDelayedCallManagerPtr(), calls);
    OrmelEngine::UI::Misc::Destroy(static_cast<OrmelEngine::Object*>(ScriptObjectFor(child)));
    EXPECT_EQ(parent->GetTransform()->GetChildCount(), 0);
    EXPECT_NE(FindObjectByInstanceID(child->GetInstanceID()), nullptr) << "destroyed later";
    DeleteObject(calls);
}

TEST_F(Graphics, StencilCopiesAreSharedPerMaterialAndValueAndCounted)
{
    ScriptMaterial* material = NewMaterial(kStencilShader);
    const int materialsBefore = FindObjectsOfClass(kClassMaterial, nullptr, false);
    EXPECT_EQ(StencilMaterial::Add(material, 0), nullptr);
    EXPECT_EQ(StencilMaterial::Add(material, -1), nullptr);
    EXPECT_EQ(StencilMaterial::Add(nullptr, 1), nullptr);
    EXPECT_EQ(FindObjectsOfClass(kClassMaterial, nullptr, false), materialsBefore);

    ScriptMaterial* first = StencilMaterial::Add(material, 1);
    ScriptMaterial* second = StencilMaterial::Add(material, 1);
    ScriptMaterial* three = StencilMaterial::Add(material, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, three);
    EXPECT_EQ(brevix::ToUtf8(first->get_name()), "Stencil 1 (M)");
    EXPECT_EQ(brevix::ToUtf8(three->get_name()), "Stencil 3 (M)");
    EXPECT_EQ(FloatOf(first, "_StencilComp"), 3.0f);
    EXPECT_EQ(FloatOf(three, "_Stencil"), 3.0f);
    EXPECT_EQ(Native(first)->GetHideFlags(), 13);

    StencilMaterial::Remove(material) /* never handed out */;
    StencilMaterial::Remove(first);
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(first)) << "one holder left";
    StencilMaterial::Remove(first);
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(first));
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(three));
    StencilMaterial::Remove(three);
    EXPECT_EQ(StencilMaterial::Entries()->get_Count(), 0);

    ScriptMaterial* plain = NewMaterial(kPlainShader, "P");
    ConsoleCapture console;
    EXPECT_EQ(StencilMaterial::Add(plain, 1), nullptr);
    EXPECT_TRUE(console.Contains("Material P doesn't have stencil properties"));
}

TEST_F(Graphics, AMasksRenderMaterialFollowsShowMaskGraphicAndDisablingClearsIt)
{
    ScriptMaterial* material = NewMaterial(kStencilShader);
    // The masking graphic is itself maskable.
    Ormel::GameObject* maskObject = Make("mask", m_Root, {RawImage::StaticClass(), Mask::StaticClass()});
    auto* mask = Script<Mask>(maskObject);
    Script<RawImage>(maskObject)->set_material(material);
    Ormel::GameObject* child = Make("child", maskObject, {RawImage::StaticClass()}, Vector2f(400.0f, 50.0f));
    Script<RawImage>(child)->set_material(material);
    mask->set_showMaskGraphic(false);
    Frame();
    EXPECT_TRUE(Renderer(maskObject)->GetIsMask());
    ScriptMaterial* hidden = mask->m_RenderMaterial;
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(brevix::ToUtf8(hidden->get_name()), "Mask  (M)");
    EXPECT_EQ(FloatOf(hidden, "_ColorMask"), 0.0f);
    EXPECT_EQ(Renderer(maskObject)->GetMaterialID(), hidden->GetInstanceID());

    mask->set_showMaskGraphic(true);
    Frame();
    ASSERT_NE(mask->m_RenderMaterial, nullptr);
    EXPECT_NE(mask->m_RenderMaterial, hidden);
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(hidden)) << "the old copy is destroyed";
    EXPECT_EQ(FloatOf(mask->m_RenderMaterial, "_ColorMask"), 15.0f);

    // A screen point outside the mask's rectangle misses the child that reaches beyond it.
    auto* childImage = Script<RawImage>(child);
    const Vector3f centre = maskObject->GetTransform()->GetWorldPosition();
    EXPECT_TRUE(childImage->Raycast(Vector2{centre.x, centre.y}, nullptr));
    EXPECT_FALSE(childImage->Raycast(Vector2{centre.x + 150.0f, centre.y}, nullptr));

    // Disabling: render material gone, renderer no longer a mask; the child is told, the
    // graphic on the mask's own object is not.
    auto* ownImage = Script<RawImage>(maskObject);
    ownImage->CallGetMaterial();
    childImage->CallGetMaterial();
    ASSERT_FALSE(ownImage->m_ShouldRecalculate || childImage->m_ShouldRecalculate);
    mask->set_enabled(false);
    EXPECT_EQ(mask->m_RenderMaterial, nullptr);
    EXPECT_FALSE(Renderer(maskObject)->GetIsMask());
    EXPECT_TRUE(childImage->m_ShouldRecalculate);
    EXPECT_FALSE(ownImage->m_ShouldRecalculate);

    ScriptMaterial* plain = NewMaterial(kPlainShader, "P");
    ConsoleCapture console;
    mask->set_enabled(true);
    ScriptMaterial* copy = mask->GetModifiedMaterial(plain);
    EXPECT_NE(copy, nullptr);
    EXPECT_TRUE(console.Contains("Material P (OrmelEngine.Material) doesn't have color mask"));
}
