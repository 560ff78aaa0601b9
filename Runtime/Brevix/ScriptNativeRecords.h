#pragma once
// Native records owned by script handles: script objects that are not engine objects keep
// the address of their native record in a pointer-sized field right after the object header
// (m_Ptr) and release it from their finalizer. The collector finalizes a handle at some
// collection or never; the records whose handles were never finalized are released at
// process end, so the process keeps a table of the live ones. Safe to call from any thread.

#include <cstdint>

#include "Runtime/Brevix/ScriptingApi.h"

const int kScriptHandlePtrOffset = 16;

// The handle's m_Ptr; the handle must not be null.
inline void*& ScriptHandleSlot(ScriptingObject* handle)
{
    return *reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(handle) + kScriptHandlePtrOffset);
}

// The word right after m_Ptr in the handle classes that keep one (the animation curve, whose
// record is checked on every evaluation): the stamp IsLiveNativeRecordStamped keeps, 0 when none.
inline uint64_t& ScriptHandleLiveStamp(ScriptingObject* handle)
{
    return *reinterpret_cast<uint64_t*>(reinterpret_cast<uint8_t*>(handle) + kScriptHandlePtrOffset + sizeof(void*));
}

typedef void (*DestroyNativeRecordFunction)(void* record);

// The record is live until taken back; at process end `destroy` releases it.
void AddLiveNativeRecord(void* record, DestroyNativeRecordFunction destroy);
// Takes the record out of the table; false when it is not there (never added or already
// taken), and then the caller must not release it.
bool TakeLiveNativeRecord(void* record);
// Whether the record is in the table: made and not yet released.
bool IsLiveNativeRecord(void* record);
// The same answer, remembered in the stamp (a word kept beside the record's address): while no
// record at all has left the table since the stamp was written, the record cannot have left it,
// and the answer needs neither the lock nor the table. A handle's m_Ptr only ever receives a live
// record or, when the handle is copied, another handle's address with that handle's stamp; a record
// leaves only through the table, which moves the epoch, so a stamp never vouches for a gone one.
bool IsLiveNativeRecordStamped(void* record, uint64_t& stamp);
// Whether the record is in the table with that release function: a live record of the kind
// the function releases. Addresses that scripts hand back are checked so before use.
bool IsLiveNativeRecordOf(const void* record, DestroyNativeRecordFunction destroy);
// The number the record was added under, 0 when it is not live. Every addition takes the next
// number, so a record made at the address of one released before it has another: the number,
// not the address, tells the two apart.
uint64_t GetLiveNativeRecordSerial(const void* record);
