// The matrix helpers: general and affine inversion with their singular fallbacks, the 3x3
// inverse and normal matrix, determinant, identity and approximate comparison, products,
// the transform builders, scale classification, projections and the array transforms; the
// matrix stack's reset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixStack.h"

namespace
{
// Takes exactly 16 values in reading order, whatever the storage order, because it writes through
// Get(row, column). The sixth value, i = 5, lands in row 1, column 1; a seventeenth would address
// row 4, outside the matrix.
Matrix4x4f FromRows(std::initializer_list<float> rowMajor)
{
    Matrix4x4f m;
    int i = 0;
    for (float v : rowMajor)
    {
        m.Get(i / 4, i % 4) = v;
        ++i;
    }
    return m;
}

Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // The multiply overwrites its first argument, so the product a * b is formed in a copy and
    // both inputs stay as they were.
    Matrix4x4f result = a;
    Matrix4x4MultiplyInPlace(result, b);
    return result;
}

void ExpectIdentity(const Matrix4x4f& m, float tolerance)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.Get(r, c), r == c ? 1.0f : 0.0f, tolerance) << r << ", " << c;
}

TEST(Matrix4x4, InvertNeedsPivotingAndMayWorkInPlace)
{
    // Zeros on the diagonal: only row swaps find the pivots.
    const Matrix4x4f cases[] = {
        FromRows({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0}),
        FromRows({0, 2, 1, 3, 4, 0, 1, 1, 1, 1, 0, 5, 2, -1, 3, 0}),
        FromRows({2, 0, 0, 7, 0, 3, 0, -1, 0, 0, 0.5f, 2, 0, 0, 0, 1}),
    };
    for (const Matrix4x4f& m : cases)
    {
        Matrix4x4f inverse;
        ASSERT_TRUE(Matrix4x4Invert(m, inverse));
        // Both orders are checked, so an inverse that is accurate on one side only does not pass.
        ExpectIdentity(Product(m, inverse), 1e-5f);
        ExpectIdentity(Product(inverse, m), 1e-5f);
        Matrix4x4f inPlace = m;
        // Source and destination are the same object here, and the result must match the separate
        // one bit for bit. An inversion that wrote its output while still reading the input would
        // differ.
        ASSERT_TRUE(Matrix4x4Invert(inPlace, inPlace));
        EXPECT_EQ(std::memcmp(&inPlace, &inverse, sizeof(inverse)), 0);
    }
}

TEST(Matrix4x4, SingularMatricesLeaveZeros)
{
    const Matrix4x4f cases[] = {
        FromRows({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1}), // a zero column
        FromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1}), // dependent rows
        FromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}), // last pivot zero
        // Not a number anywhere, as the affine inverse answers it: in a pivot, off the
        // pivots, in the translation.
        FromRows({NAN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
        FromRows({1, 0, 0, 0, 0, 1, NAN, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
        FromRows({1, 0, 0, NAN, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
        FromRows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, NAN, 1}),
    };
    for (const Matrix4x4f& m : cases)
    {
        Matrix4x4f out;
        // Starting from the identity shows that the failing call writes the zeros itself. A
        // leftover not-a-number would fail the check too, as it equals nothing.
        Matrix4x4SetIdentity(out);
        EXPECT_FALSE(Matrix4x4Invert(m, out));
        for (float v : out.m_Data)
            EXPECT_EQ(v, 0.0f);
    }
}

TEST(Matrix4x4, IdentityTestIsStrict)
{
    Matrix4x4f m;
    Matrix4x4SetIdentity(m);
    EXPECT_TRUE(Matrix4x4IsIdentity(m, 1e-5f));
    // 1.5 and its distance of 0.5 from 1 are exact in a float, so a tolerance of 0.5 tests the
    // boundary itself: a difference equal to the tolerance does not pass.
    m.Get(0, 0) = 1.5f;
    EXPECT_FALSE(Matrix4x4IsIdentity(m, 0.5f));
    EXPECT_TRUE(Matrix4x4IsIdentity(m, 0.5001f));
}

TEST(Matrix4x4, ProductSumsRowTimesColumnAndAllowsAliasing)
{
    Matrix4x4f a = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // The expected product is summed by definition. All sums are whole numbers up to 600, exact in
    // a float, so the bytes can be compared.
    Matrix4x4f expected;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.Get(r, k) * a.Get(k, c);
            expected.Get(r, c) = sum;
        }
    Matrix4x4f squared = a;
    // Both operands are the destination. Element (0, 0) changes from 1 to 1*1 + 2*5 + 3*9 + 4*13 =
    // 90, and later sums would go wrong if they read the new value.
    Matrix4x4MultiplyInPlace(squared, squared);
    EXPECT_EQ(std::memcmp(&squared, &expected, sizeof(expected)), 0);
    EXPECT_EQ(squared.Get(0, 0), 90.0f);
}

TEST(Matrix4x4, TransposeSwapsRowsAndColumns)
{
    Matrix4x4f m = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Matrix4x4Transpose(m);
    // Element (0, 1) now holds what was in row 1, column 0, and (3, 2) what was in row 2, column
    // 3; the diagonal stays.
    EXPECT_EQ(m.Get(0, 1), 5.0f);
    EXPECT_EQ(m.Get(3, 2), 12.0f);
    EXPECT_EQ(m.Get(2, 2), 11.0f);
}

// Compares in storage order, so a failure names an index into m_Data rather than a row and column.
// A tolerance of 0 demands equal values.
void ExpectNearMatrix(const Matrix4x4f& actual, const Matrix4x4f& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m_Data[i], expected.m_Data[i], tolerance) << "element " << i;
}

Quaternionf RotationAboutAxis(Vector3f axis, float radians)
{
    // The axis is brought to unit length first, since the sine of the half angle must be the
    // length of the vector part for the quaternion to be a unit one. The arguments go in as x, y,
    // z, w.
    axis = Normalize(axis);
    float s = std::sin(radians * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f));
}

TEST(Matrix3x3, InverseNormalMatrixAndSingularFallback)
{
    Matrix3x3f m;
    // The determinant is 2 * 12 + 1 * 1 = 25, so an inverse exists. The matrix is not symmetric:
    // had the rows been stored as columns, both elements checked next would be 0 instead of 1.
    Matrix3x3SetRows(m, Vector3f(2, 1, 0), Vector3f(0, 3, 1), Vector3f(1, 0, 4));
    EXPECT_EQ(m.Get(0, 1), 1.0f);
    EXPECT_EQ(m.Get(2, 0), 1.0f);

    // The 3x3 inversions replace their argument, so each one works on a copy and m stays available
    // for the product.
    Matrix3x3f inverse = m;
    ASSERT_TRUE(Matrix3x3Invert(inverse));
    Matrix3x3f product = m;
    Matrix3x3MultiplyInPlace(product, inverse);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(product.Get(r, c), r == c ? 1.0f : 0.0f, 1e-6f);

    Matrix3x3f normal = m;
    ASSERT_TRUE(Matrix3x3InvertTranspose(normal));
    // The elements must be equal, not just near: the normal matrix is the same inverse with rows
    // and columns exchanged.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(normal.Get(r, c), inverse.Get(c, r));

    // A product with itself reads both sides before writing.
    Matrix3x3f scale;
    Matrix3x3SetScale(scale, Vector3f(2, 3, 4));
    Matrix3x3MultiplyInPlace(scale, scale);
    EXPECT_EQ(scale.Get(2, 2), 16.0f);
    EXPECT_EQ(scale.Get(0, 1), 0.0f);

    for (bool transposed : {false, true})
    {
        Matrix3x3f singular;
        // The second row is twice the first, so the determinant is 0. Both variants must report
        // failure and overwrite their argument with zeros.
        Matrix3x3SetRows(singular, Vector3f(1, 2, 3), Vector3f(2, 4, 6), Vector3f(0, 1, 1));
        EXPECT_FALSE(transposed ? Matrix3x3InvertTranspose(singular) : Matrix3x3Invert(singular));
        for (float v : singular.m_Data)
            EXPECT_EQ(v, 0.0f);
    }

    Matrix4x4f wide = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Matrix3x3f block;
    // Only the upper left 3x3 block is taken, so 4, 8, 12 and the bottom row are lost. Going back
    // fills those places from the identity, not from the earlier matrix.
    Matrix3x3FromMatrix4x4(block, wide);
    EXPECT_EQ(block.Get(2, 1), 10.0f);
    Matrix4x4f back;
    Matrix4x4FromMatrix3x3(back, block);
    ExpectNearMatrix(back, FromRows({1, 2, 3, 0, 5, 6, 7, 0, 9, 10, 11, 0, 0, 0, 0, 1}), 0.0f);
}

TEST(Matrix4x4, AffineInverseMatchesTheGeneralOneAndRefusesTinyScales)
{
    Matrix4x4f trs;
    // The scale is uneven and one factor is negative, so the matrix also mirrors (determinant 2 *
    // 0.5 * -3 = -3). The affine inverse must not rely on a pure rotation or a positive
    // determinant.
    Matrix4x4SetTRS(trs, Vector3f(3, -2, 7), RotationAboutAxis(Vector3f(1, 2, -1), 0.8f), Vector3f(2, 0.5f, -3));
    Matrix4x4f affine, general;
    ASSERT_TRUE(Matrix4x4InvertAffine(trs, affine));
    ASSERT_TRUE(Matrix4x4Invert(trs, general));
    ExpectNearMatrix(affine, general, 1e-5f);
    Matrix4x4f inPlace = trs;
    ASSERT_TRUE(Matrix4x4InvertAffine(inPlace, inPlace));
    EXPECT_EQ(std::memcmp(&inPlace, &affine, sizeof(affine)), 0);

    // Determinant 1e-15, squared below 1e-25; not-a-number cannot be inverted either.
    const float bad[] = {1e-5f, NAN};
    for (float value : bad)
    {
        Matrix4x4f tiny;
        Matrix4x4SetScale(tiny, Vector3f(value, value, value));
        Matrix4x4f out;
        // The output starts as the identity so that zeros can only come from the failing call.
        Matrix4x4SetIdentity(out);
        EXPECT_FALSE(Matrix4x4InvertAffine(tiny, out)) << value;
        for (float v : out.m_Data)
            EXPECT_EQ(v, 0.0f);
    }
}

TEST(Matrix4x4, DeterminantInDoublePrecision)
{
    struct Case
    {
        Matrix4x4f m;
        double determinant;
    } cases[] = {
        {FromRows({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), -1.0},     // one swap
        {FromRows({2, 5, 1, 9, 0, 3, 7, 1, 0, 0, 4, 2, 0, 0, 0, 0.5f}), 12.0}, // triangular
        {FromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1}), 0.0},      // dependent rows
        {FromRows({0, 2, 1, 3, 4, 0, 1, 1, 1, 1, 0, 5, 2, -1, 3, 0}), 84.0},  // by the 24 permutations
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Matrix4x4Determinant(c.m), c.determinant);

    // 1e20 cubed overflows a float; the double keeps it.
    Matrix4x4f huge;
    Matrix4x4SetScale(huge, Vector3f(1e20f, 1e20f, 1e20f));
    // 1e20 is not exact as a float, and cubing triples its relative error, hence a relative
    // tolerance of 1e-6 rather than equality.
    EXPECT_NEAR(Matrix4x4Determinant(huge) / 1e60, 1.0, 1e-6);
}

TEST(Matrix4x4, ApproximateComparisonIsStrict)
{
    Matrix4x4f a = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Matrix4x4f b = a;
    // 14 becomes 14.5, a difference of exactly 0.5, so the second check sits on the limit and must
    // fail.
    b.Get(3, 1) += 0.5f;
    EXPECT_TRUE(Matrix4x4CompareApproximately(a, b, 0.51f));
    EXPECT_FALSE(Matrix4x4CompareApproximately(a, b, 0.5f));
    // Each ordered comparison with not-a-number is false. The test must therefore ask whether the
    // difference is within the tolerance; asking whether it exceeds it would accept the element.
    b.Get(3, 1) = NAN;
    EXPECT_FALSE(Matrix4x4CompareApproximately(a, b, 1e9f));
}

TEST(Matrix4x4, TransformTypeFromTheAxisLengths)
{
    struct Case
    {
        Vector3f scale;
        int type;
        float uniformScale;
    } cases[] = {
        {{1, 1, 1}, 0, 1.0f},   {{2, 2, 2}, 1, 2.0f},         {{1, 2, 2}, 2, 1.0f},
        {{-2, 2, -2}, 1, 2.0f}, {{1, 1, 1.000001f}, 0, 1.0f}, {{0, 0, 0}, 2, 1.0f},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        // The rotation spreads each axis over several elements, so reading only the diagonal would
        // give wrong lengths.
        Matrix4x4SetTRS(m, Vector3f(5, 6, 7), RotationAboutAxis(Vector3f(0, 1, 1), 1.2f), c.scale);
        // Starting at -1, which no case expects, shows that the scale is written for each type.
        float uniformScale = -1.0f;
        EXPECT_EQ(ComputeTransformType(m, uniformScale, 1e-5f), c.type) << c.scale.x << " " << c.scale.y;
        EXPECT_NEAR(uniformScale, c.uniformScale, 1e-5f);
    }
}

TEST(Matrix4x4, BuildersComposeAsTheirProducts)
{
    Matrix4x4f m;
    Matrix4x4SetTRS(m, Vector3f(1, 2, 3), RotationAboutAxis(Vector3f(1, 1, 0), 0.6f), Vector3f(2, 3, 4));
    const Vector3f t(4, -5, 6);
    const Vector3f s(0.5f, -2, 3);

    Matrix4x4f translate, scale;
    Matrix4x4SetTranslate(translate, t);
    Matrix4x4SetScale(scale, s);
    Matrix4x4f translated = m;
    Matrix4x4Translate(translated, t);
    // Translate and Scale multiply on the right: the new step applies to a point before m does, so
    // t is measured in the rotated and scaled axes of m.
    ExpectNearMatrix(translated, Product(m, translate), 1e-5f);
    Matrix4x4f scaled = m;
    Matrix4x4Scale(scaled, s);
    ExpectNearMatrix(scaled, Product(m, scale), 1e-5f);

    // TR and its inverse; the basis set by rows is the transpose of the one set by columns.
    Quaternionf q = RotationAboutAxis(Vector3f(-1, 2, 0.5f), 2.0f);
    Matrix4x4f tr, trInverse;
    Matrix4x4SetTR(tr, t, q);
    Matrix4x4SetTRInverse(trInverse, t, q);
    ExpectIdentity(Product(tr, trInverse), 1e-5f);
    Matrix4x4f columns, rows;
    // The position is zero because the transpose below would move a translation into the bottom
    // row, while the basis set by rows has none.
    Matrix4x4SetPositionAndBasis(columns, Vector3f(0, 0, 0), Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    Matrix4x4SetBasisTransposed(rows, Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    Matrix4x4Transpose(columns);
    ExpectNearMatrix(rows, columns, 0.0f);
    // With the unit axes as its basis, the matrix is a plain translation.
    Matrix4x4SetPositionAndBasis(columns, t, Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
    ExpectNearMatrix(columns, translate, 0.0f);

    // The affine product ignores the bottom rows and writes 0, 0, 0, 1; it may write over
    // an input.
    Matrix4x4f withJunk = tr;
    withJunk.Get(3, 0) = 9.0f;
    Matrix4x4f affine;
    MultiplyAffineMatrices(m, withJunk, affine);
    // The expected product uses tr without the 9, so a routine that read the bottom row would
    // differ here.
    ExpectNearMatrix(affine, Product(m, tr), 1e-5f);
    // The output is also the left operand. From here on m holds the product, and the copy below is
    // compared with that.
    MultiplyAffineMatrices(m, tr, m);
    ExpectNearMatrix(m, affine, 0.0f);
    Matrix4x4f copy;
    Matrix4x4Copy(copy, m);
    EXPECT_EQ(std::memcmp(&copy, &m, sizeof(m)), 0);
}

TEST(Matrix4x4, ProjectionsMapTheViewVolumeToClipSpace)
{
    // Corners of the near and far planes land on -1 and 1 after the division by w.
    auto clip = [](const Matrix4x4f& p, Vector3f v) {
        float out[4];
        for (int r = 0; r < 4; ++r)
            out[r] = p.Get(r, 0) * v.x + p.Get(r, 1) * v.y + p.Get(r, 2) * v.z + p.Get(r, 3);
        return Vector3f(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
    };
    Matrix4x4f frustum;
    Matrix4x4SetFrustum(frustum, -1, 3, -2, 1, 0.5f, 10);
    // The view looks down negative z, so the near plane at distance 0.5 is z = -0.5. This is its
    // right, bottom corner.
    Vector3f nearCorner = clip(frustum, Vector3f(3, -2, -0.5f));
    EXPECT_NEAR(nearCorner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(nearCorner.y, -1.0f, 1e-5f);
    EXPECT_NEAR(nearCorner.z, -1.0f, 1e-5f);
    // The far plane is 20 times as distant as the near one, so the left edge -1 widens to -20 and
    // the top edge 1 to 20.
    Vector3f farCorner = clip(frustum, Vector3f(-20, 20, -10));
    EXPECT_NEAR(farCorner.x, -1.0f, 1e-5f);
    EXPECT_NEAR(farCorner.y, 1.0f, 1e-5f);
    EXPECT_NEAR(farCorner.z, 1.0f, 1e-5f);

    Matrix4x4f ortho;
    Matrix4x4SetOrtho(ortho, -1, 3, -2, 1, 0.5f, 10);
    // Without perspective the edges stay at 3 and -2 on the far plane too.
    Vector3f orthoCorner = clip(ortho, Vector3f(3, -2, -10));
    EXPECT_NEAR(orthoCorner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(orthoCorner.y, -1.0f, 1e-6f);
    EXPECT_NEAR(orthoCorner.z, 1.0f, 1e-6f);

    // A symmetric frustum of 90 degrees is the perspective of cotangent 1.
    Matrix4x4f perspective, cotan, symmetric;
    Matrix4x4SetPerspective(perspective, 90.0f, 1.0f, 0.5f, 10.0f);
    Matrix4x4SetPerspectiveCotan(cotan, 1.0f, 0.5f, 10.0f);
    // Half of 90 degrees has tangent 1, so at the near distance of 0.5 the volume reaches 0.5 to
    // each side.
    Matrix4x4SetFrustum(symmetric, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, 10.0f);
    ExpectNearMatrix(perspective, cotan, 1e-6f);
    ExpectNearMatrix(symmetric, cotan, 1e-6f);
}

TEST(Matrix4x4, ArrayTransformsPackedAndStrided)
{
    Matrix4x4f m;
    // Scale by 2, a quarter turn about z, then the translation: (1, 0, 0) becomes (2, 0, 0), then
    // (0, 2, 0), then (1, 0, 3).
    Matrix4x4SetTRS(m, Vector3f(1, -2, 3), RotationAboutAxis(Vector3f(0, 0, 1), 1.5707964f), Vector3f(2, 2, 2));
    const Vector3f in[3] = {{1, 0, 0}, {0, 1, 0}, {1, 2, 3}};
    Vector3f points[3], directions[3];
    TransformPoints3x4(m, in, points, 3);
    TransformDirections3x3(m, in, directions, 3);
    const Vector3f expectedPoints[3] = {{1, 0, 3}, {-1, -2, 3}, {-3, 0, 9}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(points[i].x, expectedPoints[i].x, 1e-5f);
        EXPECT_NEAR(points[i].y, expectedPoints[i].y, 1e-5f);
        EXPECT_NEAR(points[i].z, expectedPoints[i].z, 1e-5f);
        // Directions leave out the translation (1, -2, 3), so it is taken off the expected points.
        EXPECT_NEAR(directions[i].x, expectedPoints[i].x - 1, 1e-5f);
        EXPECT_NEAR(directions[i].y, expectedPoints[i].y + 2, 1e-5f);
        EXPECT_NEAR(directions[i].z, expectedPoints[i].z - 3, 1e-5f);
    }

    // Interleaved records of 13 bytes (no alignment), written into records of 17; the bytes
    // between the vectors stay as they were.
    const int inStride = 13, outStride = 17;
    // The vectors start at byte 1 of each source record, and the last one ends exactly at the end
    // of the buffer. Reading a fourth float per vector would run past it.
    std::vector<unsigned char> source(3 * inStride, 0xAB), target(3 * outStride, 0xCD);
    for (int i = 0; i < 3; ++i)
        std::memcpy(&source[i * inStride + 1], &in[i], sizeof(Vector3f));
    for (bool asPoints : {true, false})
    {
        if (asPoints)
            TransformPoints3x4Strided(m, &source[1], inStride, &target[0], outStride, 3);
        else
            TransformDirections3x3Strided(m, &source[1], inStride, &target[0], outStride, 3);
        for (int i = 0; i < 3; ++i)
        {
            Vector3f v;
            // The vectors are copied out with memcpy because a stride of 17 leaves them unaligned
            // for direct float access.
            std::memcpy(&v, &target[i * outStride], sizeof(v));
            const Vector3f& expected = asPoints ? points[i] : directions[i];
            // The strided forms must match the packed ones bit for bit. Byte 12, right after each
            // vector, must keep its fill value, so a write of four floats would show.
            EXPECT_EQ(std::memcmp(&v, &expected, sizeof(v)), 0) << i;
            EXPECT_EQ(target[i * outStride + 12], 0xCD);
        }
    }

    // Counts of 0 or less touch nothing.
    Vector3f untouched[1] = {{7, 7, 7}};
    // Negative counts are covered as well as 0, since a count turned unsigned would become a huge
    // one.
    TransformPoints3x4(m, in, untouched, 0);
    TransformDirections3x3(m, in, untouched, -5);
    TransformPoints3x4Strided(m, in, 12, untouched, 12, -1);
    EXPECT_EQ(untouched[0].x, 7.0f);
}
} // namespace

TEST(MatrixStack, ResetLeavesOneEntryTheIdentity)
{
    MatrixStack stack;
    // The stack is filled with junk and given a depth of 7, so the depth and identity checked
    // below can only come from Reset.
    std::memset(&stack, 0x7f, sizeof(stack));
    stack.depth = 7;
    stack.Reset();
    EXPECT_EQ(stack.depth, 1);
    // With a depth of 1 the top is the first matrix, so Reset must restore that slot and not the
    // one that was on top before.
    EXPECT_EQ(&stack.GetTop(), &stack.matrices[0]);
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    EXPECT_EQ(std::memcmp(&stack.GetTop(), &identity, sizeof(identity)), 0);
}
