/*
 * Builds and shares one table of callable methods per script class. AcquireBrevixScriptCache looks
 * for a registered cache under the registry lock, builds one if there is none, and takes a
 * reference for the caller. Build first classifies the class, then collects its instance methods
 * by name, and from these fills a fixed block of named entries followed by one entry for each
 * registered message. A method with an unsuitable signature is reported and its entry stays empty.
 * The reference count includes one reference for the registry, so the cache goes away when only
 * that one is left.
 */
#include "Runtime/Brevix/BrevixScriptCache.h"

#include <cstring>
#include <vector>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/HashFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
// Both hooks are atomic because caches are built and destroyed on more than one thread. The
// release store in each setter pairs with the acquire load at its use.
std::atomic<RPCRegistrationCallback> s_RPCRegistrationCallback{nullptr};
std::atomic<FreeScriptFieldLayoutCacheFunction> s_FreeFieldLayoutCache{nullptr};

const char* const kFunctionIgnored = "The function will be ignored.";
const char* const kMessageIgnored = "The message will be ignored.";

// An expected class with the name that the error names it by when it is missing from the
// loaded assemblies.
struct ExpectedClass
{
    ScriptingClassPtr klass;
    const char* name;
};

// Null while there is no scripting manager. Single classes in the table may be null as well, so
// callers test both the table and the field they need.
const CommonScriptingClasses* CommonClasses()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

void ReportCacheError(const std::string& text, Object* contextObject)
{
    // Both identifiers fall back to 0, so an error can still be reported without a context object
    // or a manager.
    ScriptingManager* manager = GetScriptingManagerPtr();
    ReportLogMessage(text.c_str(), 0, "", __LINE__, kScriptCacheErrorMode,
                     contextObject != nullptr ? contextObject->GetInstanceID() : 0,
                     manager != nullptr ? manager->GetInstanceID() : 0);
}

ScriptingClassPtr ParameterClass(ScriptingMethodPtr method, int index)
{
    ScriptingTypePtr type = ScriptMethodParameterType(method, index);
    return type != nullptr ? ScriptClassFromType(type) : nullptr;
}

bool IsCoroutine(ScriptingMethodPtr method, const CommonScriptingClasses* common)
{
    ScriptingTypePtr type = ScriptMethodReturnType(method);
    // Only a return type of exactly iEnumerator counts as a coroutine; a class that implements it
    // does not.
    return type != nullptr && common != nullptr && common->iEnumerator != nullptr &&
           ScriptClassFromType(type) == common->iEnumerator;
}

// Checks the count first and then each parameter, stopping at the first misfit, so one method
// gives at most one error. The expected array must hold at least count entries.
bool CheckMethodSignature(ScriptingMethodPtr method, ScriptingClassPtr klass, const ExpectedClass* expected, int count,
                          Object* contextObject)
{
    const CommonScriptingClasses* common = CommonClasses();
    if (ScriptMethodParameterCount(method) != count)
    {
        std::string head = FormatString("Script error (%s): %s.\n", ScriptClassName(klass), ScriptMethodName(method));
        ReportCacheError(
            FormatString("%sThe function must have exactly %i parameters.\n%s", head.c_str(), count, kFunctionIgnored),
            contextObject);
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        ScriptingClassPtr parameter = ParameterClass(method, i);
        bool isObject = common != nullptr && parameter != nullptr && parameter == common->systemObject;
        // The test runs from the expected class to the declared one: a handler may declare a base
        // class of what it will be given, but not an unrelated or more derived class.
        bool fits = expected[i].klass != nullptr && parameter != nullptr &&
                    ScriptClassIsSubclassOf(expected[i].klass, parameter);
        if (isObject || fits)
            continue;
        std::string text = FormatString("Script error(%s): %s.\n", ScriptClassName(klass), ScriptMethodName(method));
        text += "The function parameters have to be of type: ";
        for (int j = 0; j < count; ++j)
        {
            // An expected class that is missing from the assemblies has no class to ask for its
            // name, so the literal name stands in for it in the message.
            text += expected[j].klass != nullptr ? ScriptClassName(expected[j].klass) : expected[j].name;
            text += j + 1 < count ? " and " : ".";
        }
        text += "\n";
        text += kFunctionIgnored;
        ReportCacheError(text, contextObject);
        return false;
    }
    return true;
}

// The position in this list is the entry's index in m_Methods, so the order has to follow the
// method constants. Start and Main occur twice because each has one entry that accepts a coroutine
// and a plain one that does not.
const char* const kNamedMethods[kMethodCount] = {
    "Update",        "LateUpdate",        "FixedUpdate",  "Awake",      "Start",
    "Main",          "OnRenderObject",    "OnEnable",     "OnDisable",  "OnDisableINTERNAL",
    "Start",         "Main",              "OnRenderImage", "OnDrawGizmos", "OnGUI",
    "OnValidate",    "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead",
    "OnDidApplyAnimationProperties"};

// Whether a one-parameter handler of a message with the parameter code fits; when it
// does not, typeName gets the name the error asks for.
bool MessageParameterFits(const MessageEntry& message, ScriptingClassPtr parameter, std::string& typeName)
{
    const CommonScriptingClasses* common = CommonClasses();
    BrevixManager* manager = GetBrevixManagerPtr();
    const int32_t code = message.parameterClassID;
    // The look-up is marked optional so that a missing class is not reported as an error here; the
    // other tests below still get their turn.
    if (message.scriptParameterClassName != nullptr && manager != nullptr && parameter != nullptr &&
        parameter == manager->FindEngineScriptClass(message.scriptParameterClassName, true))
        return true;
    if (common != nullptr && parameter != nullptr)
    {
        if (parameter == common->systemObject)
            return true;
        if (code == kMessageParameterCollision2D && parameter == common->collision2D)
            return true;
        if (code == kMessageParameterCollision && parameter == common->collision)
            return true;
    }
    // Codes from 1 up to, but not including, kMessageParameterInt are native class identifiers, so
    // they can be compared through the native class hierarchy.
    bool nativeClassCode = code >= 1 && code < kMessageParameterInt;
    if (nativeClassCode && parameter != nullptr)
    {
        ClassID parameterClassID = NativeClassIdForScriptClass(parameter);
        if (parameterClassID >= 0 && IsDerivedFrom(parameterClassID, code))
            return true;
    }
    // This code puts no demand on the declared type, so it accepts whatever one parameter the
    // handler has.
    if (code == kMessageParameterScriptObject)
        return true;
    if (common != nullptr && parameter != nullptr)
    {
        if ((code == kMessageParameterBool && parameter == common->boolean) ||
            (code == kMessageParameterInt && parameter == common->int32) ||
            (code == kMessageParameterFloat && parameter == common->single))
            return true;
    }

    if (code == kMessageParameterCollision2D)
        typeName = "Collision2D";
    else if (code == kMessageParameterCollision)
        typeName = "Collision";
    else if (nativeClassCode)
        typeName = ClassIDToClassName(code);
    else if (message.scriptParameterClassName != nullptr)
        typeName = message.scriptParameterClassName;
    return false;
}

// The registry's lock: caches are found, entered and let go from the main thread and
// the loading thread.
Mutex& RegistryMutex()
{
    // A function-local static is made on first use, and the language makes that thread-safe, so
    // the lock works even if a cache is needed during static initialisation.
    static Mutex mutex;
    return mutex;
}
}

// ---- Keys ----------------------------------------------------------------------------------------

std::string ScriptCacheKeyString(ScriptingClassPtr klass)
{
    // Null classes share this one key, whatever names their assets asked for. Otherwise class
    // Enemy in namespace Game of image "Main.dll" gives "Main.dll:Game:Enemy", and without a
    // namespace "Main.dll::Enemy".
    if (klass == nullptr)
        return "ClassNotFound";
    return FormatString("%s:%s:%s", ScriptClassImageName(klass), ScriptClassNamespace(klass), ScriptClassName(klass));
}

uint32_t ScriptCacheKeyHash(ScriptingClassPtr klass)
{
    std::string key = ScriptCacheKeyString(klass);
    return MurmurHash2A(key.data(), key.size(), kScriptCacheHashSeed);
}

// ---- The cache -----------------------------------------------------------------------------------

BrevixScriptCache::BrevixScriptCache(ScriptingClassPtr klass, uint32_t hashKey)
    : m_ReferenceCount(1), m_Class(klass), m_ScriptKind(kScriptKindNotBuilt), m_HashKey(hashKey),
      m_HoldsRegistryReference(true)
{
}

BrevixScriptCache::~BrevixScriptCache()
{
    // The layout is kept only as a pointer here, and its freeing is left to the function set
    // through SetFreeScriptFieldLayoutCacheFunction. That function therefore has to stay installed
    // as long as caches with a layout can be destroyed.
    if (ScriptFieldLayoutCache* layout = m_FieldLayoutCache.load(std::memory_order_acquire))
        if (FreeScriptFieldLayoutCacheFunction free = s_FreeFieldLayoutCache.load(std::memory_order_acquire))
            free(layout);
}

// The caller must already hold a reference or the registry lock, because otherwise the last
// Release could free the cache before the count goes up. Building does not register a cache; this
// call does, so the first Retain is what makes a new one known to the manager.
void BrevixScriptCache::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_acq_rel);
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->RegisterSharedScriptCache(this);
}

void BrevixScriptCache::Release()
{
    // While other holders remain, a plain atomic decrement does.
    int32_t count = m_ReferenceCount.load(std::memory_order_acquire);
    // A count of 5 becomes 4 and the call is done. When another thread gets in between, the failed
    // exchange reloads count, so the limit is tested again with the fresh value and the loop ends
    // once it reaches 2.
    while (count > 2)
        if (m_ReferenceCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel))
            return;

    // Near the end the decrement and the registry's decision go together under the
    // registry's lock: otherwise a second thread could find the cache (under that lock),
    // take and give back its own reference and free the cache between this thread's
    // decrement and its look at the registry.
    MutexAutoLock lock(RegistryMutex());
    // The subtraction returns the old value, hence the extra minus one. With a single holder the
    // count goes from 2 to 1 here and to 0 below. If another thread took a reference before the
    // lock was gained, 3 becomes 2 and the cache lives on.
    int32_t left = m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 1 && m_HoldsRegistryReference)
    {
        // Only the registry's reference is left: the registry lets the cache go. A cache
        // the registry never entered (no manager, or one of its class was there first)
        // holds that reference all the same and lets it go here.
        if (ScriptingManager* manager = GetScriptingManagerPtr())
            manager->UnregisterSharedScriptCache(this);
        // Clearing the flag makes sure that the registry's reference is given back only once.
        m_HoldsRegistryReference = false;
        left = m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    }
    if (left == 0)
    {
        // The object was built with placement new in labelled memory, so the destructor runs by
        // hand and the block goes back under the same label. The lock is still held, but it is no
        // member of the cache and outlives it.
        this->~BrevixScriptCache();
        FreeWithLabel(this, kMemScriptManager);
    }
}

// Runs once on a fresh cache, before any other thread can find it. The common classes have to be
// filled by then: without them a concrete, non-generic class matches neither base and ends up as
// kScriptKindWrongBase.
void BrevixScriptCache::Build(Object* contextObject)
{
    const CommonScriptingClasses* common = CommonClasses();
    // The first test that holds decides, so an abstract class derived from brevixBehaviour is
    // kScriptKindAbstract, not kScriptKindBehaviour.
    if (m_Class == nullptr)
        m_ScriptKind = kScriptKindMissing;
    else if (ScriptClassIsAbstract(m_Class))
        m_ScriptKind = kScriptKindAbstract;
    else if (ScriptClassIsGeneric(m_Class))
        m_ScriptKind = kScriptKindGeneric;
    else if (common != nullptr && common->brevixBehaviour != nullptr &&
             ScriptClassIsSubclassOf(m_Class, common->brevixBehaviour))
        m_ScriptKind = kScriptKindBehaviour;
    else if (common != nullptr && common->scriptableObject != nullptr &&
             ScriptClassIsSubclassOf(m_Class, common->scriptableObject))
        m_ScriptKind = kScriptKindScriptableObject;
    else
        m_ScriptKind = kScriptKindWrongBase;
    // A kind below zero stops here with no methods collected, so m_Methods has no entries at all
    // and must not be indexed for such a class.
    if (m_ScriptKind < 0)
        return;

    std::vector<ScriptingMethodPtr> methods;
    CollectScriptMethods(m_Class, methods, brevix::kFilterRejectStatic);
    for (ScriptingMethodPtr method : methods)
        m_MethodsByName.emplace(ScriptMethodName(method), ScriptingMethod(method));

    const MessageRegistry* registry = GetMessageRegistry();
    size_t messageCount = registry != nullptr ? (size_t)registry->GetMessageCount() : 0;
    // Named entries come first, then one slot per message, so message 3 sits at kMethodCount + 3.
    // The size is fixed from the registry at this moment; a message registered later has no slot
    // in this cache.
    m_Methods.resize_initialized(kMethodCount + messageCount, ScriptingMethod());
    BuildNamedEntries(contextObject);
    BuildMessageEntries(contextObject);
    RegisterRPCs();
}

void BrevixScriptCache::BuildNamedEntries(Object* contextObject)
{
    const CommonScriptingClasses* common = CommonClasses();
    // Gives null instead of reading through a missing table, which lets the arrays below be set up
    // in either case.
    auto commonClass = [common](ScriptingClassPtr CommonScriptingClasses::*field) {
        return common != nullptr ? common->*field : nullptr;
    };
    const ExpectedClass renderTextures[2] = {{commonClass(&CommonScriptingClasses::renderTexture), "RenderTexture"},
                                             {commonClass(&CommonScriptingClasses::renderTexture), "RenderTexture"}};
    const ExpectedClass networkView[2] = {{commonClass(&CommonScriptingClasses::bitStream), "BitStream"},
                                          {commonClass(&CommonScriptingClasses::networkMessageInfo), "NetworkMessageInfo"}};
    const ExpectedClass networkInfo[1] = {
        {commonClass(&CommonScriptingClasses::networkMessageInfo), "NetworkMessageInfo"}};
    const ExpectedClass audioFilter[2] = {{commonClass(&CommonScriptingClasses::floatArray), "Single[]"},
                                          {commonClass(&CommonScriptingClasses::int32), "Int32"}};

    for (int index = 0; index < kMethodCount; ++index)
    {
        auto found = m_MethodsByName.find(kNamedMethods[index]);
        if (found == m_MethodsByName.end())
            continue;
        ScriptingMethodPtr method = found->second.method;
        bool accepted;
        switch (index)
        {
        case kRenderImageFilterMethod:
            accepted = CheckMethodSignature(method, m_Class, renderTextures, 2, contextObject);
            break;
        case kSerializeNetViewMethod:
            // The second parameter is optional: a method with one is checked against BitStream
            // alone, and any other count is held to two, so three parameters give the error asking
            // for exactly 2.
            accepted = CheckMethodSignature(method, m_Class, networkView, ScriptMethodParameterCount(method) == 1 ? 1 : 2,
                                            contextObject);
            break;
        case kNetworkInstantiateMethod:
            accepted = CheckMethodSignature(method, m_Class, networkInfo, 1, contextObject);
            break;
        case kAudioFilterReadMethod:
            accepted = CheckMethodSignature(method, m_Class, audioFilter, 2, contextObject);
            break;
        default:
            // A Start that returns nothing fills both of its entries. A coroutine Start fills only
            // kStartMethod and leaves kStartMethodPlain empty without an error, while a coroutine
            // Update is reported and gets no entry.
            if (ScriptMethodParameterCount(method) != 0)
            {
                ReportCacheError(std::string("Script error (") + ScriptClassName(m_Class) + "): " +
                                     ScriptMethodName(method) + "() can not take parameters.",
                                 contextObject);
                accepted = false;
            }
            else if (IsCoroutine(method, common) && index != kStartMethod && index != kMainMethod)
            {
                // The plain entries of Start and Main simply stay empty for coroutines.
                if (index != kStartMethodPlain && index != kMainMethodPlain)
                    ReportCacheError(std::string("Script error (") + ScriptClassName(m_Class) + "): " +
                                         ScriptMethodName(method) + "() can not be a coroutine.",
                                     contextObject);
                accepted = false;
            }
            else
                accepted = true;
            break;
        }
        if (accepted)
            m_Methods[(size_t)index] = found->second;
    }
}

void BrevixScriptCache::BuildMessageEntries(Object* contextObject)
{
    const MessageRegistry* registry = GetMessageRegistry();
    if (registry == nullptr)
        return;
    for (int id = 0; id < registry->GetMessageCount(); ++id)
    {
        const MessageEntry& message = registry->GetMessageEntry(id);
        // Messages not meant for scripts keep their empty slot, even if the class has a method of
        // that name.
        if ((message.options & kMessageSendToScripts) == 0)
            continue;
        auto found = m_MethodsByName.find(message.messageName);
        if (found == m_MethodsByName.end())
            continue;
        ScriptingMethodPtr method = found->second.method;
        const std::string prefix = std::string("Script error: ") + message.messageName + "\n";
        const int parameterCount = ScriptMethodParameterCount(method);
        std::string problem;
        // A handler without parameters suits every message, including one that carries a value. A
        // single parameter is checked only if the message has something to pass.
        if (parameterCount >= 2)
            problem = "The message must have 0 or 1 parameters.\n";
        else if (parameterCount == 1 && message.parameterClassID == kMessageParameterNone)
            problem = "The message may not have any parameters.\n";
        else if (parameterCount == 1)
        {
            std::string typeName;
            if (!MessageParameterFits(message, ParameterClass(method, 0), typeName))
                problem = "This message parameter has to be of type: " + typeName + "\n";
        }
        if (!problem.empty())
        {
            ReportCacheError(prefix + problem + kMessageIgnored, contextObject);
            // Only this entry is skipped; the remaining messages are still checked, so one build
            // can report several handlers.
            continue;
        }
        m_Methods[(size_t)(kMethodCount + id)] = found->second;
    }
}

void BrevixScriptCache::RegisterRPCs()
{
    // Called from Build, so a callback installed afterwards does not hear of the methods found in
    // this build. For a cache made by AcquireBrevixScriptCache the callback runs with the registry
    // lock held.
    RPCRegistrationCallback callback = s_RPCRegistrationCallback.load(std::memory_order_acquire);
    const CommonScriptingClasses* common = CommonClasses();
    if (callback == nullptr || common == nullptr || common->rpc == nullptr)
        return;
    for (const auto& [name, method] : m_MethodsByName)
        if (ScriptMethodHasAttribute(method.method, common->rpc))
            callback(name.c_str());
}

// ---- Look-up and registry ------------------------------------------------------------------------

BrevixScriptCache* GetOrCreateBrevixScriptCache(ScriptingClassPtr klass, Object* contextObject)
{
    // The result carries no reference for the caller: a new cache has a count of 1, which belongs
    // to the registry. The caller has to follow with Retain, as AcquireBrevixScriptCache does.
    const uint32_t key = ScriptCacheKeyHash(klass);
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        if (BrevixScriptCache* registered = manager->FindSharedScriptCache(key, klass))
            return registered;
    void* memory = NewWithLabel(sizeof(BrevixScriptCache), kMemScriptManager, 16, "", __LINE__);
    BrevixScriptCache* cache = new (memory) BrevixScriptCache(klass, key);
    cache->Build(contextObject);
    return cache;
}

BrevixScriptCache* AcquireBrevixScriptCache(ScriptingClassPtr klass, Object* contextObject)
{
    // Finding, building and retaining happen under one lock. Without it another thread could free
    // the found cache before Retain, or two threads could each build a cache for the same class.
    MutexAutoLock lock(RegistryMutex());
    BrevixScriptCache* cache = GetOrCreateBrevixScriptCache(klass, contextObject);
    cache->Retain();
    return cache;
}

Mutex& GetScriptCacheRegistryMutex()
{
    // Hands out the very lock that Acquire and Release take, so outside code can keep the set of
    // caches still while it looks at it.
    return RegistryMutex();
}

// ---- Kinds and hooks -----------------------------------------------------------------------------

std::string GetScriptKindMessage(int kind, const char* className)
{
    // A null or empty name is replaced, so the format never receives a null string.
    const char* name = className != nullptr && className[0] != '\0' ? className : "Unknown";
    switch (kind)
    {
    case kScriptKindMissing:
        // This is also the text for a script whose class look-up failed, since Build gives a null
        // class kScriptKindMissing.
        return "The referenced script on this Behaviour is missing!";
    case kScriptKindGeneric:
        return FormatString("The class named '%s' is generic. Generic BrevixBehaviours are not supported!", name);
    case kScriptKindInterface:
        return FormatString("The class named '%s' is an interface. The script can't be an interface!", name);
    case kScriptKindAbstract:
        return FormatString("The class named '%s' is abstract. The script class can't be abstract!", name);
    case kScriptKindClassNotFound:
        return FormatString("The class named '%s' does not exist!", name);
    case kScriptKindWrongBase:
        return FormatString("The class named '%s' is not derived from BrevixBehaviour or ScriptableObject!", name);
    case kScriptKindNotBuilt:
        return FormatString("The class named '%s' is not yet initialized!", name);
    default:
        // Kinds without a problem, such as kScriptKindBehaviour, give an empty text, so emptiness
        // tells a caller that there is nothing to report.
        return "";
    }
}

void SetRPCRegistrationCallback(RPCRegistrationCallback callback)
{
    // Null is allowed and turns the reporting off, because RegisterRPCs tests the pointer before
    // use.
    s_RPCRegistrationCallback.store(callback, std::memory_order_release);
}

void SetFreeScriptFieldLayoutCacheFunction(FreeScriptFieldLayoutCacheFunction function)
{
    s_FreeFieldLayoutCache.store(function, std::memory_order_release);
}
