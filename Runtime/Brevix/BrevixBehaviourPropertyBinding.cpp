#include "Runtime/Brevix/BrevixBehaviourPropertyBinding.h"

#include "Runtime/Animation/LegacyCurveBinder.h"
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
// Curve values this close to 0 count as "off".
const float kEnabledThreshold = 0.001f;

// The legacy curve binder's script fields: the behaviour that runs a script and the script
// object its fields live in.
Object* FindLegacyCurveScriptBehaviour(Ormel::GameObject& gameObject, InstanceID script)
{
    BrevixScript* asset = dynamic_pptr_cast<BrevixScript>(PPtrToObject(script));
    ScriptingClassPtr scriptClass = asset != nullptr ? asset->GetClass() : nullptr;
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != BrevixBehaviour::kClassID)
            continue;
        BrevixBehaviour* behaviour = dynamic_pptr_cast<BrevixBehaviour>(gameObject.GetComponentAtIndex(i));
        ScriptingClassPtr klass = behaviour != nullptr ? behaviour->GetScriptClass() : nullptr;
        if (klass != nullptr && ScriptClassIsSubclassOf(klass, scriptClass))
            return behaviour;
    }
    return nullptr;
}

bool LegacyCurveScriptObjectExtent(Object& object, const uint8_t*& start, size_t& size)
{
    BrevixBehaviour* behaviour = dynamic_pptr_cast<BrevixBehaviour>(&object);
    ScriptingObject* instance = behaviour != nullptr ? behaviour->GetScriptObject() : nullptr;
    if (instance == nullptr)
        return false;
    start = reinterpret_cast<const uint8_t*>(instance);
    size = (size_t)ScriptClassInstanceSize(ScriptObjectClass(instance));
    return true;
}

const LegacyCurveScriptHooks kLegacyCurveScriptHooks = {FindLegacyCurveScriptBehaviour, LegacyCurveScriptObjectExtent};
const bool s_LegacyCurveScriptHooksInstalled = (SetLegacyCurveScriptHooks(&kLegacyCurveScriptHooks), true);
} // namespace

float BrevixBehaviourPropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    Behaviour* behaviour = dynamic_pptr_cast<Behaviour>(bound.targetObject);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void BrevixBehaviourPropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    if (Behaviour* behaviour = dynamic_pptr_cast<Behaviour>(bound.targetObject))
        behaviour->SetEnabled(value > kEnabledThreshold || value < -kEnabledThreshold);
}

bool BrevixBehaviourPropertyBinding::ParseAttribute(const std::string& attribute, bool isObjectReferenceCurve,
                                                    GenericBinding&) const
{
    return attribute == "m_Enabled" && !isObjectReferenceCurve;
}

ClassID BrevixBehaviourPropertyBinding::BindCurve(Object&, const GenericBinding&, BoundCurve&) const
{
    return kBoundBooleanValueType;
}

BrevixBehaviourPropertyBinding* CreateBrevixBehaviourPropertyBinding()
{
    return CreateRegisteredAnimationBinding<BrevixBehaviourPropertyBinding>(BrevixBehaviour::kClassID,
                                                                           kBrevixBehaviourEnabledBindingType);
}

void DestroyBrevixBehaviourPropertyBinding(BrevixBehaviourPropertyBinding* binding)
{
    DestroyRegisteredAnimationBinding(binding, BrevixBehaviour::kClassID, kBrevixBehaviourEnabledBindingType);
}
