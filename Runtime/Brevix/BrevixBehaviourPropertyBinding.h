#pragma once
// The custom animation binding of script behaviours: animation clips may animate a script
// component's enabled flag, "m_Enabled", read and written as a float. Writing goes
// through SetEnabled, so an animated change joins or leaves the managers with the full
// OnEnable / OnDisable order. The legacy curve binder finds the behaviour of a script and
// the script object behind its script fields through the hooks installed here.

#include "Runtime/Animation/AnimationBinding.h"

// The custom binding type under which the binding is registered for class 114.
const int32_t kBrevixBehaviourEnabledBindingType = 24;

class BrevixBehaviourPropertyBinding : public IAnimationBinding
{
public:
    // 1.0 when the target's enabled flag is set, else 0.0.
    float ReadFloat(const BoundValueHandle& bound) const override;
    // Enabled when the value's magnitude is above 0.001.
    void WriteFloat(const BoundValueHandle& bound, float value) const override;
    void WriteReference(const BoundValueHandle&, InstanceID) const override {}
    InstanceID ReadReference(const BoundValueHandle&) const override { return 0; }
    // Exactly "m_Enabled" on a float curve.
    bool AttributeFromName(const std::string& attribute, bool isReference,
                        GenericBinding& binding) const override;
    // A boolean.
    ClassID BindTarget(Object& target, const GenericBinding& binding, BoundValueHandle& bound) const override;
};

// Made on the label "Animation" and registered for class 114; the class's clean-up
// unregisters and frees it.
BrevixBehaviourPropertyBinding* CreateBrevixBehaviourPropertyBinding();
void DestroyBrevixBehaviourPropertyBinding(BrevixBehaviourPropertyBinding* binding);
