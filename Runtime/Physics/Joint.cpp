#include "Runtime/Physics/Joint.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

namespace Ormel
{
Joint::Joint(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_Joint(nullptr)
{
}
} // namespace Ormel

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Ormel::Joint, nullptr, nullptr, nullptr);
