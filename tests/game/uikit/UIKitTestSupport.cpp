/*
 * Builds the objects the UI kit's tests work on and takes them away again. SetUp must have run
 * before a shader is added, because it creates the name table that AddShader fills and that
 * materials depend on to find their shaders. What the builders create is remembered in m_Made by
 * instance identifier, either directly or through MakeObject; components are not listed, as they
 * go with their game object. DestroyMade reads that list after clearing the draw calls and roots
 * the kit made on its own, then runs frames so that delayed destruction finishes inside the same
 * test.
 */
#include "tests/game/uikit/UIKitTestSupport.h"

#include <cstdarg>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "game/GameScripts.h"
#include "game/uikit/UIRoot.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Shader.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Texture.h"
#include "support/GameProcess.h"
#include "tools/databuilder/UIKitShaders.h"

namespace uikittest
{
BREVIX_DEFINE_CLASS(FillingWidget, Game::UIWidget, Game::kGameImage, "UIKitTests", "FillingWidget", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("drawnWith", &FillingWidget::drawnWith);
    d.AddField("fills", &FillingWidget::fills);
    d.AddCtor<&FillingWidget::ctor>();
    d.AddMethod<&FillingWidget::get_material>("get_material", kMethodPublic | kMethodVirtual | kMethodSpecialName);
    // The three names belong to OnFill's parameters and follow the order of its declaration.
    d.AddMethod<&FillingWidget::OnFill>("OnFill", kMethodPublic | kMethodVirtual, {"verts", "uvs", "cols"});
}

namespace
{
int QuietConsole(int, const char*, va_list)
{
    return 0;
}
} // namespace

void UIKitTest::SetUp()
{
    // Materials look for the error shader among the built-in resources, which this process has
    // none of; the console line that says so each time is not the test's business.
    SetConsoleOutputHook(QuietConsole);
    ormel::support::RestartGameClock();
    // A new table for each test, so a shader name entered by one test is not found by the next.
    m_Names = std::make_unique<TestShaderNameMap>();
}

void UIKitTest::TearDown()
{
    // Objects go while the name table and the quiet hook are still in place; the hook comes off
    // last, so lines printed during destruction are swallowed too.
    DestroyMade();
    m_Names.reset();
    SetConsoleOutputHook(nullptr);
}

void UIKitTest::DestroyMade()
{
    // While playing, ClearAll only deactivates: the calls go back to the pool first, and the
    // pool is destroyed.
    Game::BetterList<Game::UIDrawCall*>* active = Game::UIDrawCall::get_activeList();
    // The size is read again on each pass and only the last entry is looked at, so the loop ends
    // only because both branches shorten the list: Destroy by taking the call out of it, Pop by
    // dropping an entry whose object is already gone.
    while (active->size > 0)
    {
        Game::UIDrawCall* last = (*active->buffer)[active->size - 1];
        if (OrmelEngine::Object::op_Implicit(last))
            Game::UIDrawCall::Destroy(last);
        else
            active->Pop();
    }
    Game::UIDrawCall::ReleaseInactive();
    // Roots the kit made for widgets without a panel, with their cameras.
    std::vector<int32_t> roots;
    // Identifiers are collected first, because destroying a root can change the list being walked.
    if (Game::UIRoot::list != nullptr)
        for (int32_t i = 0; i < Game::UIRoot::list->get_Count(); ++i)
            roots.push_back(Game::UIRoot::list->get_Item(i)->get_gameObject()->GetInstanceID());
    for (int32_t root : roots)
        if (Object* object = FindObjectByInstanceID(root))
            DestroyObjectHighLevel(object);
    // Newest first, so a widget from MakeFilling goes before the parent it was given. Looking up
    // the identifier skips whatever has already gone, such as a child destroyed with its parent or
    // a root handled above.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (Object* object = FindObjectByInstanceID(*it))
            DestroyObjectHighLevel(object);
    // Emptied so that a test may call DestroyMade itself and TearDown then starts from nothing.
    m_Made.clear();
    // The delayed destroys of the draw calls' game objects, then of the meshes and materials
    // their last messages destroyed.
    ormel::support::RunFrame(0.02);
    ormel::support::RunFrame(0.02);
}

OrmelEngine::Shader* UIKitTest::AddShader(const std::string& name, const std::string& text)
{
    Shader* shader = MakeShaderAsset();
    // Parsed at once: a shader answers the name its text declares.
    shader->SetScript(text);
    // Lookup goes by this name, while the shader itself reports the one declared in its text, so
    // the two can differ.
    m_Names->Add(shader, name);
    m_Made.push_back(shader->GetInstanceID());
    return static_cast<OrmelEngine::Shader*>(ScriptObjectFor(shader));
}

void UIKitTest::AddKitShaders()
{
    // Each call makes a new set of shaders. MakeAtlas calls this itself, so a test with an atlas
    // already has them.
    for (const databuilder::UIKitShaderText& entry : databuilder::GetUIKitShaderTexts())
        AddShader(entry.name, entry.text);
}

OrmelEngine::GameObject* UIKitTest::MakeObject(const std::string& name, OrmelEngine::Vector3 position,
                                               OrmelEngine::Vector3 euler)
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(Text(name));
    m_Made.push_back(go->GetInstanceID());
    go->get_transform()->set_position(position);
    go->get_transform()->set_eulerAngles(euler);
    return go;
}

Game::UIFont* UIKitTest::MakeFont(const std::string& name, const std::u16string& chars)
{
    Game::UIFont* f = MakeObject(name)->AddComponent<Game::UIFont>();
    // Printed widths scale from this size: eight characters at 24 points take 8 x 10 x 24 / 16 =
    // 120, and four at 8 points take 20.
    f->mFont->mSize = 16;
    for (char16_t c : chars)
    {
        // The glyph is written to without a null check, so this relies on the true argument
        // creating a character the new font lacks.
        Game::BMGlyph* g = f->mFont->GetGlyph(c, true);
        g->advance = 10;
        g->width = 10;
        g->height = 10;
        g->offsetY = -10;
    }
    // Only the dimensions are set; no texture or material is made for the font here.
    f->mFont->mWidth = 100;
    f->mFont->mHeight = 100;
    return f;
}

Game::UIPanel* UIKitTest::MakePanel(const std::string& name, Game::UIDrawCallClipping clipping, Game::UIPanel* parent,
                                    OrmelEngine::Vector3 position, OrmelEngine::Vector3 euler)
{
    Game::UIPanel* panel = MakeObject(name, position, euler)->AddComponent<Game::UIPanel>();
    panel->set_clipping(clipping);
    panel->mParentPanel = parent;
    return panel;
}

FillingWidget* UIKitTest::MakeFilling(const std::string& name, OrmelEngine::GameObject* parent,
                                      OrmelEngine::Material* mat, int32_t depth)
{
    OrmelEngine::GameObject* go = MakeObject(name);
    go->get_transform()->set_parent(parent->get_transform());
    // The object was made at the world origin, so keeping its world place under an unrotated
    // parent at x = 100 would leave it at local x = -100. Zeroing puts it on the parent.
    go->get_transform()->set_localPosition(OrmelEngine::Vector3{0, 0, 0});
    auto* w = go->AddComponent<FillingWidget>();
    w->drawnWith = mat;
    w->set_depth(depth);
    return w;
}

OrmelEngine::Material* UIKitTest::MakeMaterial(const std::string& shaderName)
{
    auto* material = brevix::New<OrmelEngine::Material>();
    // The shader has to be entered before this, through AddShader or AddKitShaders.
    material->ctor_shader(OrmelEngine::Shader::Find(Text(shaderName)));
    m_Made.push_back(material->GetInstanceID());
    return material;
}

void UIKitTest::FillQuads(Game::UIDrawCall* dc, int quads)
{
    // Quad n spans x from n to n + 1 and has four vertices of its own, so 3 quads append 12
    // entries to each stream. Nothing is cleared first: a second call appends more quads, starting
    // at x = 0 again.
    for (int quad = 0; quad < quads; ++quad)
    {
        const float x = static_cast<float>(quad);
        const OrmelEngine::Vector3 corners[4] = {{x, 0, 0}, {x, 1, 0}, {x + 1, 1, 0}, {x + 1, 0, 0}};
        const OrmelEngine::Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int corner = 0; corner < 4; ++corner)
        {
            dc->verts->Add(corners[corner]);
            dc->uvs->Add(uv[corner]);
            dc->cols->Add(OrmelEngine::Color32{255, 255, 255, 255});
        }
    }
}

void UIKitTest::FillVertices(Game::UIDrawCall* dc, int vertices)
{
    // The count need not be a multiple of four, so a stream can end partway through a quad: 6
    // vertices are one quad and a half.
    for (int vertex = 0; vertex < vertices; ++vertex)
    {
        dc->verts->Add(OrmelEngine::Vector3{static_cast<float>(vertex), 0, 0});
        dc->uvs->Add(OrmelEngine::Vector2{0, 0});
        dc->cols->Add(OrmelEngine::Color32{255, 255, 255, 255});
    }
}
OrmelEngine::Animation* UIKitTest::AddOneSecondAnimation(OrmelEngine::GameObject* go)
{
    auto* anim = go->AddComponent<OrmelEngine::Animation>();
    const int32_t clip = AddOneSecondClip(anim, "Open");
    // AddOneSecondClip has already added the clip to the animation; this also makes it the default
    // one.
    static_cast<::Animation*>(PPtrToObject(anim->GetInstanceID()))
        ->SetClip(PPtr<::AnimationClip>(static_cast<::AnimationClip*>(PPtrToObject(clip))));
    return anim;
}
int32_t UIKitTest::AddOneSecondClip(OrmelEngine::Animation* anim, const std::string& name)
{
    auto* native = static_cast<::Animation*>(PPtrToObject(anim->GetInstanceID()));
    auto* clip =
        static_cast<::AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name.c_str());
    // One key at each end give the clip its length of 1.
    ::FloatCurve curve;
    curve.attribute = "m_Value";
    curve.classID = 4;
    std::vector<KeyframeTpl<float>> keys(2);
    KeyframeInit(keys[0], 0.0f, 0.0f);
    KeyframeInit(keys[1], 1.0f, 1.0f);
    curve.curve.SetKeys(keys.data(), keys.size());
    clip->GetFloatCurves().push_back(curve);
    // The clip is built in memory rather than loaded, so this step is run by hand, once the curve
    // is in place.
    clip->AfterLoad(kAfterLoadDefault);
    m_Made.push_back(clip->GetInstanceID());
    native->AddClip(clip->GetInstanceID());
    return clip->GetInstanceID();
}
Game::UIAtlas* UIKitTest::MakeAtlas(std::initializer_list<const char*> names)
{
    // Comes first because MakeMaterial below looks its shader up by name.
    AddKitShaders();
    auto* atlas = MakeObject("Atlas")->AddComponent<Game::UIAtlas>();
    OrmelEngine::Material* mat = MakeMaterial("Unlit/Transparent Colored");
    auto* tex = brevix::New<OrmelEngine::Texture2D>();
    tex->ctor_size(64, 64);
    m_Made.push_back(tex->GetInstanceID());
    mat->set_mainTexture(tex);
    atlas->set_spriteMaterial(mat);
    for (const char* name : names)
    {
        Game::UISpriteData* data = Game::UISpriteData::Create();
        data->name = Text(name);
        // All sprites share the same 8 x 8 corner of the texture and differ only in name.
        data->SetRect(0, 0, 8, 8);
        atlas->mSprites->Add(data);
    }
    return atlas;
}
} // namespace uikittest
