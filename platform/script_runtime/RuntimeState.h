#pragma once
// State shared by the runtime's own source files; not for the runtime's users.
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/script_runtime/Runtime.h"

namespace brevix::detail {

struct RuntimeState {
    // Guards metadata built after start-up (members, array classes, generic instances,
    // interface maps) and class initialisation. Recursive: describing one class may
    // create the shells of others.
    std::recursive_mutex metadataMutex;
    std::vector<Class* (*)()> registrations;
    std::vector<Image*> images;
    std::unordered_map<std::string, Image*> imageByName;
    std::vector<Class*> allClasses;
    std::map<std::pair<Class*, std::vector<Class*>>, Class*> genericInstances;
    std::map<std::pair<Class*, int32_t>, Class*> multiRankArrays;

    std::mutex internalCallMutex;
    std::unordered_map<std::string, void*> internalCalls;

    bool initialized = false;
    std::string rootDomainName;
    std::vector<std::string> commandLine;
    std::thread::id mainThread;
    void (*logHandler)(const std::string&) = nullptr;
};

RuntimeState& State();

// Every class with a static constructor is initialised before its first object is made.
void RegisterStaticFields(Class* klass);

} // namespace brevix::detail
