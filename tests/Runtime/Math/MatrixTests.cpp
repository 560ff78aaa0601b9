// The 4x4 matrix helpers: inversion with its singular fallback, identity test, product.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Math/Matrix4x4.h"

namespace
{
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
        ExpectIdentity(Product(m, inverse), 1e-5f);
        ExpectIdentity(Product(inverse, m), 1e-5f);
        Matrix4x4f inPlace = m;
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
    };
    for (const Matrix4x4f& m : cases)
    {
        Matrix4x4f out;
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
    m.Get(0, 0) = 1.5f;
    EXPECT_FALSE(Matrix4x4IsIdentity(m, 0.5f));
    EXPECT_TRUE(Matrix4x4IsIdentity(m, 0.5001f));
}

TEST(Matrix4x4, ProductSumsRowTimesColumnAndAllowsAliasing)
{
    Matrix4x4f a = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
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
    Matrix4x4MultiplyInPlace(squared, squared);
    EXPECT_EQ(std::memcmp(&squared, &expected, sizeof(expected)), 0);
    EXPECT_EQ(squared.Get(0, 0), 90.0f);
}

TEST(Matrix4x4, TransposeSwapsRowsAndColumns)
{
    Matrix4x4f m = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Matrix4x4Transpose(m);
    EXPECT_EQ(m.Get(0, 1), 5.0f);
    EXPECT_EQ(m.Get(3, 2), 12.0f);
    EXPECT_EQ(m.Get(2, 2), 11.0f);
}
} // namespace
