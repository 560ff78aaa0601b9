#pragma once
// Name-based messages to a game object's scripts: the named method is called on every
// script behaviour of the game object whose script defines it. The engine's message
// registry is not consulted; such a message reaches script methods only.

#include <cstdint>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Core/BaseClasses/Object.h"

// False when the game object is not active in the hierarchy or has no components.
// Otherwise walks its components in order and, for every script behaviour (class 114) that
// has a script object whose class (or a parent class) declares an instance method of the
// name taking no parameter or one, calls it (with the argument when it takes one). Stops
// right after a call that destroyed the game object. True when some method was called.
bool ScriptSendMessageToGameObject(Object* gameObject, const char* methodName, ScriptingObject* argument);

// The same with a script string of the text's bytes (null or empty text: ""), as plug-in
// messages are delivered.
bool ScriptSendTextMessageToGameObject(Object* gameObject, const char* methodName, const char* text, uint32_t length);
