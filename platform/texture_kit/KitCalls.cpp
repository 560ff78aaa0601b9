// The counts of the kit's calls and the errors tests inject into them. Calls come from the
// host's worker thread while tests read on theirs: everything here is under one lock.

#include <mutex>

#include "platform/texture_kit/KitInternal.h"

namespace texkit
{
namespace
{
struct PendingError
{
    bool active = false;
    uint32_t callsBefore = 0;
    int32_t error = 0;
};

struct CallRecord
{
    std::mutex lock;
    uint32_t counts[kSubstanceCallKinds] = {};
    PendingError pending[kSubstanceCallKinds];
};

CallRecord& Record()
{
    static CallRecord record;
    return record;
}
} // namespace

int32_t EnterCall(SubstanceKitCall call)
{
    CallRecord& record = Record();
    std::lock_guard<std::mutex> guard(record.lock);
    ++record.counts[call];
    PendingError& pending = record.pending[call];
    if (!pending.active)
        return kSubstanceOk;
    if (pending.callsBefore > 0)
    {
        --pending.callsBefore;
        return kSubstanceOk;
    }
    pending.active = false;
    return pending.error;
}
} // namespace texkit

void substanceKitInjectError(SubstanceKitCall call, uint32_t callsBefore, int32_t error)
{
    texkit::CallRecord& record = texkit::Record();
    std::lock_guard<std::mutex> guard(record.lock);
    record.pending[call] = {true, callsBefore, error};
}

void substanceKitResetTesting()
{
    texkit::CallRecord& record = texkit::Record();
    std::lock_guard<std::mutex> guard(record.lock);
    for (int i = 0; i < kSubstanceCallKinds; ++i)
    {
        record.counts[i] = 0;
        record.pending[i] = {};
    }
}

uint32_t substanceKitCallCount(SubstanceKitCall call)
{
    texkit::CallRecord& record = texkit::Record();
    std::lock_guard<std::mutex> guard(record.lock);
    return record.counts[call];
}
