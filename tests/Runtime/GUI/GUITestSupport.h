#pragma once
// The legacy GUI on the recording device: a 1024 x 768 window with a camera that carries a GUI
// layer, elements on game objects placed by their transforms, and a built-in resources file
// that holds only the error shader, a stand-in of "Internal-GUITexture.shader" (one pass, no
// programs) and "Font.mat": the built-in font is registered but missing, as on a data folder
// without it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GUI/GUIElement.h"
#include "Runtime/GUI/GUIText.h"
#include "Runtime/GUI/GUITexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/SceneBuilder.h"
#include "tests/common/BuiltinResourcesEnvironment.h"

inline constexpr const char* kStandInGUITextureShader =
    "Shader \"Hidden/Internal-GUITexture\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } "
    "SubShader { Pass { ZTest Always Cull Off } } }";

class GUIResourcesEnvironment : public BuiltinResourcesEnvironment
{
protected:
    // The error shader too, which shaders that cannot run ask for.
    bool WriteResources(const std::string& folder, std::string& error) override
    {
        databuilder::MadeObjects made;
        databuilder::DataFileWriter writer;
        auto* shader = static_cast<Shader*>(databuilder::MakeObject(kClassShader, made));
        shader->SetScriptText(kStandInGUITextureShader);
        shader->SetName("Internal-GUITexture");
        writer.Place(*shader, databuilder::kBuiltinResourcesFile, 9002);
        auto* errorShader = static_cast<Shader*>(databuilder::MakeObject(kClassShader, made));
        errorShader->SetScriptText(databuilder::GetBuiltinShaderTexts()[0].text);
        errorShader->SetName("Internal-ErrorShader");
        writer.Place(*errorShader, databuilder::kBuiltinResourcesFile, 17);
        auto* fontMat = static_cast<Ormel::Material*>(databuilder::MakeObject(kClassMaterial, made));
        fontMat->SetName("Font Material");
        writer.Place(*fontMat, databuilder::kBuiltinResourcesFile, 10104);
        return writer.WriteAll(folder, error);
    }
};

// A vertex of the quads the GUI draws, as the dynamic buffer's released chunk holds it.
struct GUIVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};

class GUIScene : public CameraScene
{
protected:
    void SetUp() override
    {
        CameraScene::SetUp();
        camera = MakeCamera("Eye");
        std::string error;
        layer = static_cast<GUILayer*>(AddComponentByClassName(*camera->GetGameObject(), "GUILayer", error));
        ASSERT_NE(layer, nullptr) << error;
        // What earlier tests left in the registry goes.
        layer->RenderGUILayer();
    }
    void TearDown() override
    {
        CameraScene::TearDown();
        for (InstanceID texture : m_Textures)
            if (Object* object = FindObjectByInstanceID(texture))
                DeleteObject(object);
        m_Textures.clear();
    }

    // An active game object with a transform at the position and scale, and the element.
    template <class T>
    T* MakeElement(const char* className, const Vector3f& position, const Vector3f& scale = Vector3f(1, 1, 1))
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Element", "Transform", nullptr);
        Track(gameObject);
        Transform* transform = gameObject->GetTransform();
        transform->SetLocalPosition(position);
        transform->SetLocalScale(scale);
        std::string error;
        auto* element = static_cast<T*>(AddComponentByClassName(*gameObject, className, error));
        EXPECT_NE(element, nullptr) << error;
        element->Reset();
        return element;
    }
    // A texture element of a fixed pixel rectangle: scale 0 and the inset.
    GUITexture* MakeInsetTexture(const Rectf& inset, float z = 0.0f)
    {
        GUITexture* texture = MakeElement<GUITexture>("GUITexture", Vector3f(0, 0, z), Vector3f(0, 0, 1));
        texture->SetPixelInset(inset);
        return texture;
    }
    Texture2D* MakeTexture(int width, int height, bool mipmapped = false)
    {
        Texture2D* texture = CreateTexture2DObject(kMemTexture);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, mipmapped ? Texture2D::kMipmapMask : 0, 1));
        m_Textures.push_back(texture->GetInstanceID());
        return texture;
    }
    // Screen point, as HitTest takes it.
    GUIElement* HitAt(float x, float y) { return layer->HitTest(Vector2f(x, y)); }

    Camera* camera = nullptr;
    GUILayer* layer = nullptr;

private:
    std::vector<InstanceID> m_Textures;
};
