#include "Runtime/Brevix/BrevixBehaviourPropertyBinding.h"

#include "Runtime/Brevix/BrevixBehaviour.h"

namespace
{
// Curve values this close to 0 count as "off".
const float kEnabledThreshold = 0.001f;
}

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
