// Height fields: made by the SDK from descriptions, which are outside data to the kit: a
// grid too small or too large, another format, a stride that cannot hold a sample, no samples
// or settings that are not numbers are refused with a report.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics_kit/KitInternal.h"
#include "platform/physics_kit/KitRecord.h"

namespace physkit
{
namespace
{
// Both callers run this before they validate, so refused descriptions are recorded too, but
// without samples.
void RecordHeightFieldLoad(const HeightFieldDesc& desc, bool reload)
{
    if (!IsKitRecording())
        return;
    KitRecord::HeightFieldLoad load;
    load.reload = reload;
    load.desc = desc;
    // The caller's pointer is not kept in the record; the samples travel in load.samples instead.
    load.desc.samples = nullptr;
    // Only a valid description promises a non-null pointer and a usable stride, so the samples are
    // read only then.
    if (desc.IsValid())
    {
        const auto* bytes = static_cast<const uint8_t*>(desc.samples);
        load.samples.resize((size_t)desc.nbRows * desc.nbColumns);
        for (size_t i = 0; i < load.samples.size(); ++i)
            std::memcpy(&load.samples[i], bytes + i * desc.sampleStride, sizeof(uint32_t));
    }
    GetKitRecord().heightFieldLoads.push_back(std::move(load));
}
} // namespace

bool HeightFieldDesc::IsValid() const
{
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the
    // limit. Two rows and two columns are the least that form a cell.
    if (nbRows < 2 || nbColumns < 2 || (uint64_t)nbRows * nbColumns > kMaxHeightFieldSamples)
        return false;
    if (format != kHeightFieldFormatS16TM || sampleStride < sizeof(uint32_t) || samples == nullptr)
        return false;
    // The finite tests are needed beside the sign test, since NaN < 0 is false and would pass.
    if (!std::isfinite(verticalExtent) || !std::isfinite(thickness) || !std::isfinite(convexEdgeThreshold) ||
        convexEdgeThreshold < 0.0f)
        return false;
    return (flags & ~(uint32_t)kHeightFieldNoBoundaryEdges) == 0;
}

// Expects a description that passed IsValid and replaces everything but the reference count, so a
// reload keeps the count of users.
void HeightFieldImpl::Take(const HeightFieldDesc& desc)
{
    m_Rows = desc.nbRows;
    m_Columns = desc.nbColumns;
    m_Format = desc.format;
    const size_t count = (size_t)desc.nbRows * desc.nbColumns;
    m_Samples.resize(count);
    const auto* bytes = static_cast<const uint8_t*>(desc.samples);
    // Tightly packed samples go in one copy. Otherwise each is picked out by stride: with a stride
    // of 8, sample 3 is read from bytes 24 to 27.
    if (desc.sampleStride == sizeof(uint32_t))
        std::memcpy(m_Samples.data(), bytes, count * sizeof(uint32_t));
    else
        for (size_t i = 0; i < count; ++i)
            std::memcpy(&m_Samples[i], bytes + i * desc.sampleStride, sizeof(uint32_t));
    m_VerticalExtent = desc.verticalExtent;
    m_Thickness = desc.thickness;
    m_ConvexEdgeThreshold = desc.convexEdgeThreshold;
    m_Flags = desc.flags;
}

// A refused description leaves the old contents untouched. KitHeightFieldShape copies heights and
// dimensions when made, so a reload does not alter those copies.
bool HeightFieldImpl::LoadFromDesc(const HeightFieldDesc& desc)
{
    RecordHeightFieldLoad(desc, true);
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "HeightField::LoadFromDesc: invalid height field description");
        return false;
    }
    Take(desc);
    return true;
}

void HeightFieldImpl::SaveToDesc(HeightFieldDesc& desc) const
{
    desc.nbRows = m_Rows;
    desc.nbColumns = m_Columns;
    desc.format = m_Format;
    desc.sampleStride = sizeof(uint32_t);
    // Lent, not copied: the pointer lasts only until the field is released or a reload reallocates
    // the samples.
    desc.samples = m_Samples.data();
    desc.verticalExtent = m_VerticalExtent;
    desc.thickness = m_Thickness;
    desc.convexEdgeThreshold = m_ConvexEdgeThreshold;
    desc.flags = m_Flags;
}

HeightField* SdkImpl::CreateHeightField(const HeightFieldDesc& desc)
{
    RecordHeightFieldLoad(desc, false);
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateHeightField: invalid height field description");
        return nullptr;
    }
    auto* heightField = new HeightFieldImpl(desc);
    m_HeightFields.push_back(heightField);
    return heightField;
}

void SdkImpl::ReleaseHeightField(HeightField& heightField)
{
    // Membership is checked by address before anything is called on the height field.
    auto it = std::find(m_HeightFields.begin(), m_HeightFields.end(), &heightField);
    if (it == m_HeightFields.end())
    {
        KIT_ERROR(kErrorInvalidOperation, "ReleaseHeightField: the height field is not this SDK's");
        return;
    }
    if (heightField.GetReferenceCount() != 0)
    {
        KIT_ERROR(kErrorInvalidOperation, "ReleaseHeightField: %d shapes still use the height field",
                  heightField.GetReferenceCount());
        return;
    }
    m_HeightFields.erase(it);
    // The list holds only HeightFieldImpl objects, so the cast is exact once the field was found
    // there.
    delete static_cast<HeightFieldImpl*>(&heightField);
}
} // namespace physkit
