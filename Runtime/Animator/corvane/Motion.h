#pragma once
// The base of what the animator plays (clips, and later blend trees): a named asset that
// keeps two-way links to the objects using it (the animator's controllers), so that it can
// tell them "OnDidModifyMotion" when it changes or goes away. The list is made with the
// motion on the label "DynamicArray"; destruction unlinks every dependant and frees it.

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Scene/ObjectDependency.h"

class Motion : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Motion, NamedObject)
public:
    explicit Motion(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : NamedObject(label, mode), m_Dependents(this, kMemDynamicArray)
    {
    }

    // Records a two-way link between the motion and the dependency list of an object that
    // uses it (a controller's clip links), which then receives "OnDidModifyMotion".
    virtual void LinkDependency(ObjectDependencyList& dependent) { LinkObjectDependency(m_Dependents, dependent); }
    // Sends message to every linked object; clips send "OnDidModifyMotion", which the
    // overload without a message sends.
    void NotifyDependents(const MessageIdentifier& message);
    void NotifyDependents();
    ObjectDependencyList& GetDependents() { return m_Dependents; }

private:
    ObjectDependencyList m_Dependents;
};
