/*
 * Gives the tween tests their fixture and a probe component that records what the tweens call. A
 * test makes its objects through the fixture, which lists them for removal, and hands the probe's
 * methods to a tween as delegates or by name. What arrives is kept in two lists shared by every
 * probe in the process. SetUp therefore has to empty them and reset LeanTween's static state
 * before each test, and TearDown destroys the listed objects and drops the tween table.
 */
#include "tests/platform/tween/TweenTestSupport.h"

#include <cstdio>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "scriptapi/Core/Transform.h"

namespace tweentest
{
std::vector<float>& TweenProbe::Values()
{
    static std::vector<float> values;
    return values;
}

std::vector<std::string>& TweenProbe::Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void TweenProbe::OnValue(float value)
{
    Values().push_back(value);
}

void TweenProbe::OnComplete()
{
    Calls().push_back("OnComplete");
}

void TweenProbe::EndComplete()
{
    // The object's name is recorded too, so a test can tell which target was called, as in
    // "EndComplete Overlay".
    Calls().push_back("EndComplete " + brevix::ToUtf8(get_name()));
}

void TweenProbe::OutAnimationComplete()
{
    Calls().push_back("OutAnimationComplete");
}

// Completions and the handlers below find these methods by the strings given here, so a method
// renamed or left out here can no longer be called by a tween.
BREVIX_DEFINE_CLASS(TweenProbe, OrmelEngine::BrevixBehaviour, "Game.dll", "TweenTests", "TweenProbe",
                    brevix::kTypePublic)
{
    d.AddMethod<&TweenProbe::OnValue>("OnValue", brevix::kMethodPublic, {"value"});
    d.AddMethod<&TweenProbe::OnComplete>("OnComplete");
    d.AddMethod<&TweenProbe::EndComplete>("EndComplete");
    d.AddMethod<&TweenProbe::OutAnimationComplete>("OutAnimationComplete");
}

void TweenTest::SetUp()
{
    ormel::support::RestartGameClock();
    TweenProbe::Values().clear();
    TweenProbe::Calls().clear();
    // Without a table a test starts with no tweens from the one before. With -1 as the last frame,
    // the first frame after the clock restarts cannot be taken for one already advanced.
    Tween::LeanTween::tweens = nullptr;
    Tween::LeanTween::frameRendered = -1;
}

void TweenTest::TearDown()
{
    for (OrmelEngine::GameObject* gameObject : m_Made)
        OrmelEngine::Object::DestroyImmediate(gameObject);
    m_Made.clear();
    Tween::LeanTween::tweens = nullptr;
}

OrmelEngine::GameObject* TweenTest::Make(const std::string& name, OrmelEngine::Vector3 position)
{
    auto* gameObject = brevix::New<OrmelEngine::GameObject>();
    gameObject->ctor_name(Text(name));
    gameObject->get_transform()->set_position(position);
    m_Made.push_back(gameObject);
    return gameObject;
}

OrmelEngine::GameObject* TweenTest::MakeRendered(const std::string& name, OrmelEngine::Color color)
{
    OrmelEngine::GameObject* gameObject = Make(name);
    // The script object and the native one are matched by instance ID, since the renderer and
    // material are made on the native side.
    auto* native = static_cast<Ormel::GameObject*>(PPtrToObject(gameObject->GetInstanceID()));
    auto* renderer = static_cast<MeshRenderer*>(CreateAndAddComponent(*native, kClassMeshRenderer, nullptr));
    // Each call makes a material of its own, so two objects made with equal colours still do not
    // share one.
    auto* material = static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    material->SetName(name.c_str());
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(color.r, color.g, color.b, color.a));
    renderer->SetMaterialAt(material->GetInstanceID(), 0);
    return gameObject;
}

TweenProbe* TweenTest::MakeProbe()
{
    return Make("Probe")->AddComponent<TweenProbe>();
}

brevix::ActionOf<float>* TweenTest::ValueHandler(TweenProbe* probe)
{
    return brevix::NewDelegate<brevix::ActionOf<float>>(probe, brevix::ClassFindMethod(TweenProbe::StaticClass(), "OnValue", 1));
}

brevix::Action* TweenTest::CompleteHandler(TweenProbe* probe)
{
    return brevix::NewDelegate<brevix::Action>(probe, brevix::ClassFindMethod(TweenProbe::StaticClass(), "OnComplete", 0));
}

int TweenTest::RunningTweens()
{
    // Free entries are null and are not counted. No table at all counts as 0.
    int count = 0;
    if (Tween::LeanTween::tweens != nullptr)
        for (Tween::LTDescr* tween : *Tween::LeanTween::tweens)
            count += tween != nullptr ? 1 : 0;
    return count;
}
} // namespace tweentest
