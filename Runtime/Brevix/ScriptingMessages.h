#pragma once
// Messages sent by name to the script behaviours of a game object (SendMessage,
// BroadcastMessage, plug-in messages): the named instance method is called on every script
// behaviour whose script class or a base declares it, with the argument when it takes one
// (BrevixBehaviour::CallMethodOrCoroutine: numbers converted, an enumerator result run as a
// coroutine). The engine's message registry is not consulted.

#include <cstdint>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Scene/GameObject.h"

// False when the game object is not active in the hierarchy. Otherwise walks its component
// list in order, reading it afresh at every step so that components a receiver adds or
// removes are seen, and stops right after a call that destroyed the game object. True when
// some behaviour had the method.
bool ScriptSendMessage(Ormel::GameObject& gameObject, const char* methodName, ScriptingObject* argument);
// The game object, then its children's game objects as they were when the walk reached it
// (those destroyed in the meantime are passed over), depth first.
bool ScriptBroadcastMessage(Ormel::GameObject& gameObject, const char* methodName, ScriptingObject* argument);

// ScriptSendMessage with a script string of the text's bytes (null or empty text: ""), as
// plug-in messages are delivered; false for an object that is not a game object.
bool ScriptSendTextMessageToGameObject(Object* gameObject, const char* methodName, const char* text, uint32_t length);
