#pragma once
// Messages that native plug-ins send to script objects: a game object's name or path, a
// method name and a text. Plug-ins post them from any thread at any time; the player loop
// delivers them once a frame on the main thread, calling the named method on the game
// object's script behaviours with the text as the argument.

#include <cstdint>

class Object;

// The plain entry for native code, callable from any thread. Copies the three texts (null
// counts as empty) and appends them to the queue under its lock. The texts come from
// plug-ins and are trusted only to be null or zero-terminated.
extern "C" void OrmelSendMessage(const char* objectName, const char* methodName, const char* text);

struct PluginMessageQueue;

// The process-wide queue, made on first use and kept for the rest of the process.
PluginMessageQueue& GetPluginMessageQueue();

// Main thread only, once a frame. Holds the queue's lock for the whole pass: a message
// posted on the main thread during delivery (from a called script method) is delivered in
// the same pass, one posted from another thread waits for the next pass. Every message is
// delivered once, in posting order, and then dropped. A missing game object prints
// "SendMessage: object %s not found!"; a game object without a receiving script method (or
// inactive) prints "SendMessage: object %s does not have receiver for function %s!".
void DeliverPluginMessages(PluginMessageQueue& queue);

// The number of messages waiting.
int GetPluginMessageCount(PluginMessageQueue& queue);

// What delivery asks of the scene and of the scripting bridge.
struct PluginMessageDeliveryHooks
{
    // The active game object with that name or path; null when there is none.
    Object* (*findGameObjectByPath)(const char* path);
    // Calls the method on the game object's script behaviours with a script string of the
    // text's bytes; true when some method was called (the bridge's
    // ScriptSendTextMessageToGameObject).
    bool (*sendMessageToGameObject)(Object* gameObject, const char* methodName, const char* text, uint32_t length);
};

// The table must outlive its installation; null removes it. Without it, or without one of
// its functions, every message reports its game object as not found or as without a
// receiver.
void SetPluginMessageDeliveryHooks(const PluginMessageDeliveryHooks* hooks);
