/*
 * Vector and 4x4 matrix helpers for row vectors. The scaling, rotation, view and projection
 * builders each fill a Matrix that a point is multiplied into from the left, and products compose
 * in reading order, so a * b applies a first. matrixInverse and the two transform functions carry
 * points and directions through such matrices.
 */
#include "engine/present/Math3D.h"

#include <cstring>

float dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 cross(const Vector3& a, const Vector3& b)
{
    // E.g. cross((1, 0, 0), (0, 1, 0)) is (0, 0, 1).
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float length(const Vector3& v)
{
    return std::sqrt(dot(v, v));
}

Vector3 normalize(const Vector3& v)
{
    float len = length(v);
    if (len == 0.0f)
        return v;
    return {v.x / len, v.y / len, v.z / len};
}

Matrix Matrix::identity()
{
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1.0f;
    return r;
}

Matrix Matrix::operator*(const Matrix& o) const
{
    // r[i][j] is row i of this times column j of o, so for a row vector v * (a * b) equals (v * a)
    // * b.
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
    return r;
}

bool Matrix::operator==(const Matrix& o) const
{
    // Bitwise comparison: +0 and -0 differ, and a NaN equals a NaN with the same bits.
    return std::memcmp(m, o.m, sizeof m) == 0;
}

Matrix matrixScaling(float sx, float sy, float sz)
{
    Matrix r = Matrix::identity();
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

Matrix matrixTranslation(float x, float y, float z)
{
    Matrix r = Matrix::identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix matrixRotationX(float a)
{
    Matrix r = Matrix::identity();
    float c = std::cos(a), s = std::sin(a);
    // The row vector y (0, 1, 0) becomes (0, cos a, sin a): at a = pi / 2 it turns into z.
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix matrixRotationY(float a)
{
    Matrix r = Matrix::identity();
    float c = std::cos(a), s = std::sin(a);
    // x (1, 0, 0) becomes (cos a, 0, -sin a): at pi / 2 it turns into -z.
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix matrixRotationZ(float a)
{
    Matrix r = Matrix::identity();
    float c = std::cos(a), s = std::sin(a);
    // x (1, 0, 0) becomes (cos a, sin a, 0): at pi / 2 it turns into y.
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Matrix matrixRotationYawPitchRoll(float yaw, float pitch, float roll)
{
    // With row vectors the leftmost factor acts first, which gives the roll, pitch, yaw order.
    return matrixRotationZ(roll) * matrixRotationX(pitch) * matrixRotationY(yaw);
}

Matrix matrixPerspectiveLH(float w, float h, float zn, float zf)
{
    Matrix r{};
    // m[2][3] makes w the view z, so x = w / 2 at z = zn ends as 1 after the divide, and likewise
    // for y.
    r.m[0][0] = 2.0f * zn / w;
    r.m[1][1] = 2.0f * zn / h;
    // Depth: at z = zn the two terms cancel to 0, and at z = zf they sum to zf, which the divide
    // by w turns into 1.
    r.m[2][2] = zf / (zf - zn);
    r.m[2][3] = 1.0f;
    r.m[3][2] = zn * zf / (zn - zf);
    return r;
}

Matrix matrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up)
{
    // The view axes go in as columns. If up is parallel to the view direction, cross gives zero,
    // normalize leaves it zero, and the matrix has no inverse.
    Vector3 zaxis = normalize(at - eye);
    Vector3 xaxis = normalize(cross(up, zaxis));
    Vector3 yaxis = cross(zaxis, xaxis);
    Matrix r = Matrix::identity();
    r.m[0][0] = xaxis.x;
    r.m[1][0] = xaxis.y;
    r.m[2][0] = xaxis.z;
    r.m[0][1] = yaxis.x;
    r.m[1][1] = yaxis.y;
    r.m[2][1] = yaxis.z;
    r.m[0][2] = zaxis.x;
    r.m[1][2] = zaxis.y;
    r.m[2][2] = zaxis.z;
    // The last row moves the eye to the origin: eye itself lands on (0, 0, 0).
    r.m[3][0] = -dot(xaxis, eye);
    r.m[3][1] = -dot(yaxis, eye);
    r.m[3][2] = -dot(zaxis, eye);
    return r;
}

bool matrixInverse(Matrix& out, const Matrix& in)
{
    // Cofactor expansion in double precision, rounded once at the end.
    double a[16];
    // a is row-major: a[4 * row + col].
    for (int i = 0; i < 16; ++i)
        a[i] = in.m[i / 4][i % 4];
    double inv[16];
    // inv holds the cofactors transposed (the adjugate), so inv times 1 / det is the inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The determinant, from the first row of a against the first column of the adjugate.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Infinite or NaN entries give a det that is not finite; returning before any write leaves out
    // as it was.
    if (det == 0.0 || !std::isfinite(det))
        return false;
    double invDet = 1.0 / det;
    for (int i = 0; i < 16; ++i)
        out.m[i / 4][i % 4] = static_cast<float>(inv[i] * invDet);
    return true;
}

Vector3 vec3TransformCoord(const Vector3& v, const Matrix& m)
{
    float x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0];
    float y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1];
    float z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2];
    float w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3];
    // A w of 0, such as a point on the eye plane under matrixPerspectiveLH, is returned undivided
    // instead of becoming infinite.
    if (w == 0.0f)
        return {x, y, z};
    return {x / w, y / w, z / w};
}

Vector3 vec3TransformNormal(const Vector3& v, const Matrix& m)
{
    // Only the upper 3x3 is used, so translation and the projective column have no effect.
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}
