#pragma once
// Vectors and 4x4 matrices for the drawing code. Matrices are row-major and
// transform row vectors (v' = v * M), with the translation in the last row;
// the view and projection are left-handed. The OpenGL device converts once,
// when it loads a matrix.
#include <cmath>

struct Vector3 {
    float x = 0, y = 0, z = 0;
    Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
};

float dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
float length(const Vector3& v);
Vector3 normalize(const Vector3& v); // the zero vector stays zero

struct Matrix {
    float m[4][4];

    static Matrix identity();
    Matrix operator*(const Matrix& o) const;
    bool operator==(const Matrix& o) const;
};

Matrix matrixScaling(float sx, float sy, float sz);
Matrix matrixTranslation(float x, float y, float z);
Matrix matrixRotationX(float angle);
Matrix matrixRotationY(float angle);
Matrix matrixRotationZ(float angle);
// Roll (about z) first, then pitch (about x), then yaw (about y).
Matrix matrixRotationYawPitchRoll(float yaw, float pitch, float roll);
// Left-handed perspective: the view volume is w by h at the near plane.
Matrix matrixPerspectiveLH(float w, float h, float zn, float zf);
Matrix matrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
// False (and `out` untouched) when the matrix is singular.
bool matrixInverse(Matrix& out, const Matrix& in);
// (x, y, z, 1) * M, divided by the resulting w.
Vector3 vec3TransformCoord(const Vector3& v, const Matrix& m);
// (x, y, z, 0) * M: directions, no translation.
Vector3 vec3TransformNormal(const Vector3& v, const Matrix& m);
