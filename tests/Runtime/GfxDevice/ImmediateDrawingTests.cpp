// The device-side helpers of immediate drawing: the setters that take shader properties and
// hand a recording device the references, and the built-in immediate shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DevicePropertySetters.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/PropertyNameTestSupport.h"
#include "support/CurrentRecordingDevice.h"

namespace
{
// An identifier of -1 means there is no property to look up, so the stored value is used as it is.
FloatPropertyRef Constant(float value)
{
    return FloatPropertyRef{value, -1};
}

// The stored value is 0, and a property found nowhere resolves to 0 in the tests below.
FloatPropertyRef Property(const char* name)
{
    return FloatPropertyRef{0.0f, ID(name)};
}

// The vector property keeps its default, so each component is resolved separately and may come
// from a different place.
ColorPropertyRef Components(FloatPropertyRef r, FloatPropertyRef g, FloatPropertyRef b, FloatPropertyRef a)
{
    ColorPropertyRef color;
    color.r = r;
    color.g = g;
    color.b = b;
    color.a = a;
    return color;
}

// One property supplies all four components, and the single component references keep their
// defaults.
ColorPropertyRef Vector(const char* name)
{
    ColorPropertyRef color;
    color.vectorPropertyID = ID(name);
    return color;
}

// The names are split so that each lookup has one possible source: _GlobalGreen and _FogEnd exist
// only in the global sheet, the others only in the local one. The destructor clears the global
// sheet so the next test starts without them.
struct Sheets
{
    Glintmark::PropertySheet local;
    Sheets()
    {
        local.SetFloat(FastPropertyName("_Cutoff"), 0.375f);
        local.SetFloat(FastPropertyName("_Shine"), 0.5f);
        local.SetVector(FastPropertyName("_Tint"), Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
        Glintmark::GetGlobalProperties().SetFloat(FastPropertyName("_GlobalGreen"), 0.75f);
        Glintmark::GetGlobalProperties().SetFloat(FastPropertyName("_FogEnd"), 80.0f);
    }
    ~Sheets() { Glintmark::CleanupGlobalProperties(); }
};
} // namespace

// Outside recording, each helper turns its references into plain values first and then calls the
// ordinary setter. The call log therefore holds numbers, which the test compares with the sheets.
TEST(DevicePropertySetters, ResolveTheirPropertiesAndCallThePlainSetters)
{
    CurrentRecordingDevice device;
    Sheets sheets;
    DeviceBlendState* blend = device->CreateBlendState(GfxBlendState());
    GfxCallLog& calls = device.Calls();
    // Making the blend state may log calls of its own, so the log is emptied before anything is
    // counted.
    calls.Clear();

    SetBlendStateWithProps(*device, blend, Property("_Cutoff"), &sheets.local);
    SetBlendStateWithProps(*device, blend, Constant(0.625f), &sheets.local);
    ASSERT_EQ(calls.Count("SetBlendState"), 2);
    EXPECT_EQ(calls.Calls("SetBlendState")[0].Float(1), 0.375f);
    EXPECT_EQ(calls.Calls("SetBlendState")[1].Float(1), 0.625f) << "an identifier of -1 keeps the constant";

    SetColorWithProps(*device, Vector("_Tint"), &sheets.local);
    SetColorWithProps(*device, Components(Constant(1), Property("_GlobalGreen"), Property("_Missing"), Property("_Shine")),
                      &sheets.local);
    ASSERT_EQ(calls.Count("SetColor"), 2);
    EXPECT_EQ(calls.Calls("SetColor")[0].Floats(0), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(calls.Calls("SetColor")[1].Floats(0), (std::vector<float>{1.0f, 0.75f, 0.0f, 0.5f}))
        << "each component on its own: constant, global sheet, nowhere, sheet";

    // The four colours are arguments 0 to 3 and the last reference is argument 4. The third colour
    // names a vector that is in no sheet, so it becomes four zeros.
    SetMaterialWithProps(*device, Vector("_Tint"), Components(Constant(1), Constant(2), Constant(3), Constant(4)),
                         Vector("_Absent"), Components(Constant(0), Constant(0), Constant(0), Constant(1)),
                         Property("_Shine"), &sheets.local);
    ASSERT_EQ(calls.Count("SetMaterial"), 1);
    GfxCall material = calls.Calls("SetMaterial")[0];
    EXPECT_EQ(material.Floats(1), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(material.Floats(2), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(material.Float(4), 0.5f);

    // _Cutoff is only in the local sheet, so without that sheet the search ends with nothing and
    // the value is 0.
    SetBlendStateWithProps(*device, blend, Property("_Cutoff"), nullptr);
    EXPECT_EQ(calls.Calls("SetBlendState")[2].Float(1), 0.0f) << "no sheet: the global sheet, then nothing";

    // This mixes the sources in one call: a constant start, an end of 80 from the global sheet,
    // and a colour from the local _Tint, whose third component 0.3 is the blue checked below.
    EnableFogWithProps(*device, kFogLinear, Constant(10), Property("_FogEnd"), Constant(0.01f), Vector("_Tint"),
                       &sheets.local);
    const GfxFogParams& fog = device->GetFogParams();
    EXPECT_EQ(fog.mode, kFogLinear);
    EXPECT_EQ(fog.start, 10.0f);
    EXPECT_EQ(fog.end, 80.0f);
    EXPECT_FLOAT_EQ(fog.density, 0.01f);
    EXPECT_FLOAT_EQ(fog.color.b, 0.3f);
    // With recording off none of the recording forms may be called, so the four counts have to add
    // up to 0.
    EXPECT_EQ(calls.Count("RecordSetBlendState") + calls.Count("RecordSetColor") + calls.Count("RecordSetMaterial") +
                  calls.Count("RecordEnableFog"),
              0);
}

// With the recording flag set, nothing is looked up. The helpers pass on the references and the
// sheet, so the values can be resolved when the recording is played.
TEST(DevicePropertySetters, WhileRecordingHandTheReferencesToTheRecordingForms)
{
    CurrentRecordingDevice device;
    Sheets sheets;
    device->SetRecordingFlag(true);
    DeviceBlendState* blend = device->CreateBlendState(GfxBlendState());
    GfxCallLog& calls = device.Calls();
    calls.Clear();
    LogRecorder log;
    SetBlendStateWithProps(*device, blend, Property("_Cutoff"), &sheets.local);
    SetColorWithProps(*device, Vector("_Tint"), &sheets.local);
    SetMaterialWithProps(*device, Vector("_Tint"), Vector("_Tint"), Vector("_Tint"), Vector("_Tint"),
                         Property("_Shine"), &sheets.local);
    EnableFogWithProps(*device, kFogExp, Constant(1), Constant(2), Property("_Shine"), Vector("_Tint"), &sheets.local);
    // Nothing is excluded from the names, so this also shows that no plain setter was called and
    // that the order was kept.
    EXPECT_EQ(calls.NamesExcept({}), (std::vector<std::string>{"RecordSetBlendState", "RecordSetColor",
                                                               "RecordSetMaterial", "RecordEnableFog"}));
    GfxCall blendCall = calls[0];
    EXPECT_EQ(blendCall.Pointer(0), blend);
    // A float reference is logged as its value and then its identifier, so the identifier comes at
    // 2, after the state and the value.
    EXPECT_EQ(blendCall.Int(2), ID("_Cutoff")) << "the reference itself, not its value";
    EXPECT_EQ(blendCall.Pointer(3), &sheets.local);
    // The four components fill arguments 0 to 7, two for each, which puts the colour's vector
    // property at 8.
    EXPECT_EQ(calls[1].Int(8), ID("_Tint"));
    EXPECT_EQ(log.CountContaining("does not support recording"), 4) << "this device has only the base forms";
}

// The last argument is the place of the value in the recorded data. A patch is added only if the
// value may change later, and it notes that place and where to read from. The patch list is shared
// by all the calls here, so the counts are running totals.
TEST(DevicePropertySetters, ResolvedReferencesPatchWhatComesFromGlobalBuiltinOrNowhere)
{
    CurrentRecordingDevice device;
    Sheets sheets;
    device->GetBuiltinParamValues().SetVectorParam(kShaderVecAmbient, Vector4f(9, 8, 7, 6));
    ParamPatchList patches;
    EXPECT_EQ(ResolveFloatRef(Constant(3), &sheets.local, &patches, 0), 3.0f);
    EXPECT_EQ(ResolveFloatRef(Property("_Cutoff"), &sheets.local, &patches, 4), 0.375f);
    EXPECT_TRUE(patches.Empty()) << "constants and the sheet's own values are final";

    // The components lie four bytes apart from 100. Green at 104 comes from the global sheet and
    // blue at 108 from nowhere, so these two are patched, while red and alpha are final.
    ColorRGBAf color = ResolveColorRef(Components(Constant(1), Property("_GlobalGreen"), Property("_Missing"),
                                                  Property("_Shine")),
                                       &sheets.local, &patches, 100);
    EXPECT_EQ(color.g, 0.75f);
    ASSERT_EQ(patches.floats.size(), 2u);
    EXPECT_EQ(patches.floats[0].offset, 104u);
    EXPECT_EQ(patches.floats[0].source, Glintmark::GetGlobalProperties().FindFloat(ID("_GlobalGreen")));
    EXPECT_EQ(patches.floats[1].offset, 108u);
    EXPECT_EQ(patches.floats[1].source, nullptr);

    color = ResolveColorRef(Vector("ormel_Ambient"), &sheets.local, &patches, 200);
    EXPECT_EQ(color.r, 9.0f);
    ASSERT_EQ(patches.vectors.size(), 1u) << "one patch covers a vector";
    EXPECT_EQ(patches.vectors[0].offset, 200u);
    // The patch points at the device's own vector, so a later change of the ambient value is seen
    // through it.
    EXPECT_EQ(patches.vectors[0].source, &device->GetBuiltinParamValues().GetVectorParam(kShaderVecAmbient));
}

TEST(ImmediateShape, CubesAndSpheresDrawAroundTheirCentreAndOtherShapesAreReported)
{
    CurrentRecordingDevice device;
    GfxCallLog& calls = device.Calls();
    // These numbers and their sums with the size are exact in binary, which is why the cube's
    // corners can be compared without a tolerance.
    const float x = 1.0f, y = -2.0f, z = 3.0f, size = 0.5f;

    device->ImmediateShape(kImmediateShapeCube, x, y, z, size);
    ASSERT_EQ(calls.Count("ImmediateBegin"), 1);
    EXPECT_EQ(calls.Calls("ImmediateBegin")[0].Int(0), kPrimitiveQuads);
    EXPECT_EQ(calls.Calls("ImmediateNormal")[0].Float(0), 0.0);
    std::vector<GfxCall> corners = calls.Calls("ImmediateVertex");
    // Six faces with four corners each make 24 vertices, because corners are not shared between
    // faces.
    ASSERT_EQ(corners.size(), 24u);
    // The size is half an edge: along x the corners lie at 0.5 and 1.5, both 0.5 away from the
    // centre at 1.
    for (const GfxCall& corner : corners)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(std::fabs(corner.Float(axis) - (axis == 0 ? x : axis == 1 ? y : z)), size);
    EXPECT_EQ(calls.Back().ToString(), "ImmediateEnd()");

    calls.Clear();
    device->ImmediateShape(kImmediateShapeSphere, x, y, z, size);
    EXPECT_EQ(calls.Calls("ImmediateBegin")[0].Int(0), kPrimitiveTriangles);
    std::vector<GfxCall> points = calls.Calls("ImmediateVertex");
    ASSERT_EQ(points.size(), 36u * 3) << "twelve pentagons of three triangles";
    for (const GfxCall& point : points)
    {
        double dx = point.Float(0) - x, dy = point.Float(1) - y, dz = point.Float(2) - z;
        // Every point has the same distance from the centre, 0.5 * 1.258408 = 0.629204, so the
        // sphere reaches a little beyond its size.
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), size * 1.258408, 0.002);
    }
    EXPECT_EQ(calls.Back().ToString(), "ImmediateEnd()");

    calls.Clear();
    LogRecorder log;
    // The shape number 2 is neither the cube nor the sphere.
    device->ImmediateShape(2, x, y, z, size);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text, "Unknown ImmediateShape");
    // Only the error bit is tested, so other bits of the mode may be set as well.
    EXPECT_EQ(log.GetMessages()[0].mode & kLogModeError, kLogModeError);
    // The request itself is logged, but no begin follows it, so an unknown shape leaves no drawing
    // half open.
    EXPECT_EQ(calls.Names(), (std::vector<std::string>{"ImmediateShape"})) << "nothing drawn";
}
