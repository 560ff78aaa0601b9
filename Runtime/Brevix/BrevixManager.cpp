/*
 * Opens the script assemblies named in the stored settings and answers class look-ups against
 * them. Reading fills the list of names, and AfterLoad turns it into a parallel list of images
 * that the look-ups use, so before it has run only core library classes can be found. The log's
 * stack-trace provider is tied to the same life span: set at the end of loading, cleared on
 * destruction.
 */
#include "Runtime/Brevix/BrevixManager.h"

#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
const int kBrevixManagerVersion = 2;
}

BrevixManager* GetBrevixManagerPtr()
{
    // The cast is unchecked, so this slot must hold nothing but a BrevixManager.
    return static_cast<BrevixManager*>(GetManagerFromContext(kBrevixManagerSlot));
}

BrevixManager::BrevixManager(MemoryLabel label, ObjectCreationMode mode) : ScriptingManager(label, mode)
{
}

BrevixManager::~BrevixManager()
{
    SetReportLogCallback(nullptr);
}

void BrevixManager::AfterLoad(AfterLoadMode)
{
    // One slot per name keeps both lists aligned even when an assembly fails to open. The images
    // have to be in place before the class tables below are filled, because class look-ups go
    // through them.
    m_AssemblyImages.assign(m_AssemblyNames.size(), nullptr);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
        if (!m_AssemblyNames[i].empty())
            m_AssemblyImages[i] = brevix::DomainAssemblyOpen(ScriptCurrentDomain(), m_AssemblyNames[i]);

    FillCommonScriptingClasses();
    RebuildClassIDToScriptClass();
    SetReportLogCallback(LogStackTraceProvider);
}

ScriptingClassPtr BrevixManager::FindScriptClass(const char* nameSpace, const char* name) const
{
    if (ScriptingClassPtr klass = ScriptClassFromName(ScriptCorlibImage(), nameSpace, name))
        return klass;
    for (ScriptingImagePtr image : m_AssemblyImages)
        if (image != nullptr)
            if (ScriptingClassPtr klass = ScriptClassFromName(image, nameSpace, name))
                return klass;
    return nullptr;
}

ScriptingClassPtr BrevixManager::FindEngineScriptClass(const char* name, bool optional) const
{
    ScriptingClassPtr klass = ScriptClassFromName(GetAssemblyImage(0), "OrmelEngine", name);
    if (klass == nullptr && !optional)
        ErrorString(
            FormatString("Brevix Class %s couldn't be found! This might lead to random crashes later on!", name).c_str());
    return klass;
}

ScriptingImagePtr BrevixManager::GetAssemblyImage(int index) const
{
    // A negative index turns into a huge unsigned value in the cast, so -1 fails the same bound
    // check as an index past the end.
    return (size_t)index < m_AssemblyImages.size() ? m_AssemblyImages[(size_t)index] : nullptr;
}

int BrevixManager::GetAssemblyIndex(ScriptingImagePtr image) const
{
    if (image == nullptr)
        return -1;
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
        if (m_AssemblyImages[i] == image)
            return (int)i;
    return -1;
}

// ---- Transfer ---------------------------------------------------------------------------------------

template <class TransferFunction>
void BrevixManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kBrevixManagerVersion);
    transfer.Transfer(m_Scripts, "m_Scripts");
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

ORMEL_IMPLEMENT_TRANSFER(BrevixManager)
ORMEL_IMPLEMENT_CLASS(BrevixManager, nullptr, nullptr, nullptr);
