#pragma once
// The touch table's test window with the scene pieces the hub's screens draw with: objects with
// a renderer of their own material, and empty textures; the materials go with the test.
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Texture.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace onlinetest
{
class SceneObjectsTest : public frameworktest::TouchTest
{
protected:
    void TearDown() override
    {
        for (Ormel::Material* material : m_Materials)
            DeleteObject(material);
        m_Materials.clear();
        TouchTest::TearDown();
    }
    // An object whose renderer has its own opaque white material, below the parent when given.
    OrmelEngine::GameObject* Rendered(const std::string& name, OrmelEngine::Transform* parent = nullptr,
                                      std::initializer_list<ClassID> more = {})
    {
        Ormel::GameObject* native = Make(name, Vector3f(0, 0, 0), {kClassMeshRenderer});
        for (ClassID id : more)
            CreateAndAddComponent(*native, id, nullptr);
        auto* material = static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
        native->QueryComponent<MeshRenderer>()->SetMaterialAt(material->GetInstanceID(), 0);
        m_Materials.push_back(material);
        OrmelEngine::GameObject* made = Script(native);
        if (parent != nullptr)
            made->get_transform()->SetParent(parent);
        return made;
    }
    // An empty texture, and its native object.
    Texture2D* NativePicture()
    {
        auto* image = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(image->GetInstanceID());
        return image;
    }
    OrmelEngine::Texture2D* Picture() { return static_cast<OrmelEngine::Texture2D*>(ScriptObjectFor(NativePicture())); }

    std::vector<Ormel::Material*> m_Materials;
};
} // namespace onlinetest
