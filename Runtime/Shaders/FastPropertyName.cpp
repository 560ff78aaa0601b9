#include "Runtime/Shaders/FastPropertyName.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

namespace
{
struct NameRegistry
{
    std::mutex mutex;
    std::unordered_map<std::string, int32_t> ids;
    // By identifier; a deque keeps the texts in place as it grows.
    std::deque<std::string> names;
};

std::atomic<NameRegistry*> s_Registry(nullptr);
std::mutex s_RegistryMutex;

void CreateNameRegistry()
{
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    if (s_Registry.load(std::memory_order_relaxed) != nullptr)
        return;
    InitBuiltinParamNames();
    s_Registry.store(new NameRegistry(), std::memory_order_release);
}

void DestroyNameRegistry()
{
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    delete s_Registry.exchange(nullptr, std::memory_order_acq_rel);
    CleanupBuiltinParamNames();
}

const bool s_NameRegistryCallbacks = (AddStartupCallback(CreateNameRegistry, DestroyNameRegistry, 0), true);

NameRegistry& GetRegistry()
{
    // The start-up callback makes it; a process that never ran the start-up gets it here.
    if (NameRegistry* registry = s_Registry.load(std::memory_order_acquire))
        return *registry;
    CreateNameRegistry();
    return *s_Registry.load(std::memory_order_acquire);
}
} // namespace

void FastPropertyName::Init(const char* name)
{
    index = -1;
    if (name == nullptr)
        return;
    int builtin;
    if (FindBuiltinVector(name, builtin))
        index = (int32_t)(kBuiltinVectorIDBase + (uint32_t)builtin);
    else if (FindBuiltinMatrix(name, builtin))
        index = (int32_t)(kBuiltinMatrixIDBase + (uint32_t)builtin);
    else if (FindBuiltinTexture(name, builtin))
        index = (int32_t)(kBuiltinTextureIDBase + (uint32_t)builtin);
    if (index != -1)
        return;
    NameRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto [found, added] = registry.ids.emplace(name, (int32_t)registry.names.size());
    if (added)
        registry.names.push_back(found->first);
    index = found->second;
}

const char* FastPropertyName::GetName() const
{
    if (index == -1)
        return "";
    int builtin = GetBuiltinIDIndex(index);
    switch (GetBuiltinIDGroup(index))
    {
    case kBuiltinVectorIDBase:
        return GetBuiltinVectorName(builtin) != nullptr ? GetBuiltinVectorName(builtin) : "";
    case kBuiltinMatrixIDBase:
        return GetBuiltinMatrixName(builtin) != nullptr ? GetBuiltinMatrixName(builtin) : "";
    case kBuiltinTextureIDBase:
        return GetBuiltinTextureName(builtin) != nullptr ? GetBuiltinTextureName(builtin) : "";
    default:
        break;
    }
    NameRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return (size_t)index < registry.names.size() ? registry.names[(size_t)index].c_str() : "";
}

bool FastPropertyName::IsBuiltin() const
{
    return GetBuiltinIDGroup(index) != 0;
}

int GetRegisteredPropertyNameCount()
{
    NameRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return (int)registry.names.size();
}
