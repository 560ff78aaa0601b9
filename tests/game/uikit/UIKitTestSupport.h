#pragma once
// Draw calls of the UI kit in the player's own process: panels are script components on game
// objects made through the script API, the kit's shaders (and any others a test names) are
// found by name through a table of their own, quads are written straight into a draw call's
// streams, and every draw call and game object goes after the test.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UIDrawCall.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIWidget.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Material.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace uikittest
{
using coretest::RaisedBy;

inline brevix::String* Text(const std::string& text)
{
    return brevix::NewStringUtf8(text);
}

inline std::string Utf8(brevix::String* text)
{
    return text != nullptr ? brevix::ToUtf8(text) : std::string("(null)");
}

inline std::string NameOf(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object) ? Utf8(object->get_name()) : std::string("(none)");
}

// A widget that fills one quad and counts its fills, drawn with the material it is given.
struct FillingWidget : Game::UIWidget
{
    OrmelEngine::Material* drawnWith;
    int32_t fills;

    void ctor() { UIWidget::ctor(); }
    OrmelEngine::Material* get_material() { return drawnWith; }
    void OnFill(Game::BetterList<OrmelEngine::Vector3>* verts, Game::BetterList<OrmelEngine::Vector2>* uvs,
                Game::BetterList<OrmelEngine::Color32>* cols)
    {
        ++fills;
        const OrmelEngine::Vector4 d = get_drawingDimensions();
        const OrmelEngine::Vector3 corners[4] = {{d.x, d.y, 0}, {d.x, d.w, 0}, {d.z, d.w, 0}, {d.z, d.y, 0}};
        for (const OrmelEngine::Vector3& corner : corners)
        {
            verts->Add(corner);
            uvs->Add(OrmelEngine::Vector2{0, 0});
            cols->Add(OrmelEngine::Color32{255, 255, 255, 255});
        }
    }
    BREVIX_CLASS(FillingWidget)
};

class UIKitTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Every draw call and everything the test made, destroyed.
    void DestroyMade();

    // A shader of the text entered under the name (its declared one for the kit's shaders).
    OrmelEngine::Shader* AddShader(const std::string& name, const std::string& text);
    // The kit's fifteen shaders.
    void AddKitShaders();
    // A script game object at the world position, rotated by the Euler angles.
    OrmelEngine::GameObject* MakeObject(const std::string& name, OrmelEngine::Vector3 position = {0, 0, 0},
                                        OrmelEngine::Vector3 euler = {0, 0, 0});
    // A panel on a game object of its own, clipping as given, below the parent panel (as its
    // parent panel only: a panel that starts finds its parent panel in the hierarchy).
    Game::UIPanel* MakePanel(const std::string& name, Game::UIDrawCallClipping clipping, Game::UIPanel* parent = nullptr,
                             OrmelEngine::Vector3 position = {0, 0, 0}, OrmelEngine::Vector3 euler = {0, 0, 0});
    // A filling widget on a game object of its own below the parent, drawn with the material.
    FillingWidget* MakeFilling(const std::string& name, OrmelEngine::GameObject* parent, OrmelEngine::Material* mat,
                               int32_t depth);
    // A material on the shader found under the name.
    OrmelEngine::Material* MakeMaterial(const std::string& shaderName);
    // A bitmap font of size 16 on a game object of its own whose characters are each a 10 x 10
    // glyph advancing 10 and standing on the baseline, in a 100 x 100 texture.
    Game::UIFont* MakeFont(const std::string& name, const std::u16string& chars);
    // A legacy animation on the object whose default clip ("Open") lasts 1 second and moves
    // nothing of its object.
    OrmelEngine::Animation* AddOneSecondAnimation(OrmelEngine::GameObject* go);
    // A clip of the name lasting 1 second and moving nothing, added to the animation; its native
    // instance identifier.
    int32_t AddOneSecondClip(OrmelEngine::Animation* anim, const std::string& name);
    // An atlas over a 64 x 64 texture with 8 x 8 records of the names (the kit's shaders added).
    Game::UIAtlas* MakeAtlas(std::initializer_list<const char*> names);

    // `quads` quads of one unit each along x, white, written into the draw call's streams.
    static void FillQuads(Game::UIDrawCall* dc, int quads);
    // Vertices one by one, with their texture coordinates and colours.
    static void FillVertices(Game::UIDrawCall* dc, int vertices);

    std::unique_ptr<TestShaderNameMap> m_Names;
    std::vector<int32_t> m_Made;
};

// The screen and the render window at the size for the helper's life, the old ones put back
// after.
class ScreenSizeForTest
{
public:
    ScreenSizeForTest(int width, int height)
        : m_Width(GetScreenManager().GetWidth()), m_Height(GetScreenManager().GetHeight()),
          m_Window(GetRenderManager().GetWindowRect())
    {
        Resize(width, height);
    }
    ~ScreenSizeForTest()
    {
        Resize(m_Width, m_Height);
        GetRenderManager().SetWindowRect(m_Window);
    }
    ScreenSizeForTest(const ScreenSizeForTest&) = delete;
    ScreenSizeForTest& operator=(const ScreenSizeForTest&) = delete;
    static void Resize(int width, int height)
    {
        ScreenManager& screen = GetScreenManager();
        screen.SetScreenSize((float)width, (float)height);
        if (auto* device = dynamic_cast<ScreenManagerIPhone*>(&screen))
            device->ReportViewSurfaceSize(width, height, device->GetScreenOrientation());
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)width, (float)height));
    }

private:
    int m_Width;
    int m_Height;
    Rectf m_Window;
};
} // namespace uikittest
