#pragma once
// BrevixBehaviour.Invoke, InvokeRepeating, CancelInvoke and IsInvoking: a behaviour's
// method called by name after a delay, once or again at a fixed rate. Each request is a
// delayed call in the fixed and dynamic passes, carrying its own copy of the name; the
// method is looked up when the call is due, so a script that gains or loses it meanwhile
// is served as it then is.

class BrevixBehaviour;

// Schedules the call; a rate of exactly 0 calls once. Raises OrmelEngine.OrmelException
// "Invoke repeat rate has to be larger than 0.00001F)" for any other rate not above 0.00001
// (not a number included), and refuses a time that is not a number likewise, scheduling
// nothing. A null behaviour schedules a call that never runs.
void InvokeDelayed(BrevixBehaviour* behaviour, const char* methodName, float time, float repeatRate);
// Removes the behaviour's requests for exactly that method name.
void CancelInvokeByName(BrevixBehaviour* behaviour, const char* methodName);
bool IsInvokingByName(BrevixBehaviour* behaviour, const char* methodName);
