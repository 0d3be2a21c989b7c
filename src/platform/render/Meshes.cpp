/*
 * Generates the vertex and index lists of the primitive shapes. buildShape picks the recipe: flat
 * shapes are made of `face` quads, round ones of `lathe` surfaces, with `disc` closing the
 * cylinder's ends. All of them append to one Builder and refer to vertices by the index it hands
 * back. Indices are 16 bits wide, so a single shape must stay within 65536 vertices.
 */
#include "platform/render/Meshes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace tether::render {

namespace {

struct Builder {
    MeshData m;
    uint16_t vertex(Vec3 p, Vec3 n) {
        // Taken before the insert, so it is the new vertex's own index: with 12 floats stored, the
        // next vertex is number 2.
        const auto i = static_cast<uint16_t>(m.vertices.size() / 6);
        m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        return i;
    }
    void triangle(uint16_t a, uint16_t b, uint16_t c) {
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // A quad from its corners in order round the edge.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        // Each quad gets four vertices of its own, because neighbouring faces need different
        // normals at a shared corner. The split runs along the a-c diagonal.
        const uint16_t i = vertex(a, n), j = vertex(b, n), k = vertex(c, n), l = vertex(d, n);
        triangle(i, j, k);
        triangle(i, k, l);
    }
};

// The face of a cube of `half` size whose outward normal is `n`; u and v
// span it.
void face(Builder& b, Vec3 n, Vec3 u, Vec3 v, float half) {
    // For n = (0, 0, -1) and half 0.5 the centre is (0, 0, -0.5), and the corners run from (-0.5,
    // -0.5) to (0.5, 0.5) in x and y.
    const Vec3 c = n * half;
    b.quad(c + (-u - v) * half, c + (u - v) * half, c + (u + v) * half, c + (-u + v) * half, n);
}

void box(Builder& b) {
    face(b, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.5f);
    face(b, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, 0.5f);
    face(b, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.5f);
    face(b, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.5f);
    face(b, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 0.5f);
    face(b, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, 0.5f);
}

// A surface of revolution about y: `ring(i)` gives the radius and height of
// ring i (0 at the bottom); normals from `normal(i, dir)`.
template <class Ring, class Normal>
void lathe(Builder& b, int rings, int segments, Ring ring, Normal normal) {
    // Vertices may already be in the builder, so the indices below count from here.
    const uint16_t first = static_cast<uint16_t>(b.m.vertices.size() / 6);
    for (int i = 0; i <= rings; ++i) {
        const Vec2 rh = ring(i);
        // The last vertex of a ring repeats the position of the first, which lets the index loop
        // use s + 1 without wrapping round.
        for (int s = 0; s <= segments; ++s) {
            const float a =
                glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 dir(std::cos(a), 0, std::sin(a));
            b.vertex(Vec3(dir.x * rh.x, rh.y, dir.z * rh.x), normal(i, dir));
        }
    }
    const int row = segments + 1;
    for (int i = 0; i < rings; ++i)
        for (int s = 0; s < segments; ++s) {
            // `a` lies on ring i and `c` straight above it on ring i + 1. With 24 segments a row
            // is 25 long, so from first = 0, ring 1 and s = 2 give a = 27 and c = 52.
            const auto a = static_cast<uint16_t>(first + i * row + s);
            const auto c = static_cast<uint16_t>(a + row);
            b.triangle(a, c, static_cast<uint16_t>(a + 1));
            b.triangle(static_cast<uint16_t>(a + 1), c, static_cast<uint16_t>(c + 1));
        }
}

void disc(Builder& b, float y, float radius, int segments, bool up) {
    const Vec3 n(0, up ? 1.f : -1.f, 0);
    // The rim is not shared with the cylinder's side, whose normals point outwards where these
    // point along y.
    const uint16_t centre = b.vertex(Vec3(0, y, 0), n);
    const uint16_t first = static_cast<uint16_t>(b.m.vertices.size() / 6);
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        b.vertex(Vec3(std::cos(a) * radius, y, std::sin(a) * radius), n);
    }
    for (int s = 0; s < segments; ++s) {
        const auto i = static_cast<uint16_t>(first + s);
        // The order is swapped so that each disc's winding agrees with its normal.
        if (up)
            b.triangle(centre, static_cast<uint16_t>(i + 1), i);
        else
            b.triangle(centre, i, static_cast<uint16_t>(i + 1));
    }
}

void sphere(Builder& b, float radius, float lowCentre, float highCentre, int rings) {
    // Half the rings make the lower cap (about lowCentre), half the upper;
    // a capsule separates the two centres, a sphere keeps them together.
    const int half = rings / 2;
    // Runs from -90 to 90 degrees: with 16 rings, 0 is the bottom pole, 8 the equator and 16 the
    // top pole.
    auto angleOf = [&](int i) {
        return -glm::half_pi<float>() +
               glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
    };
    // One ring more than the angles need, because the equator is emitted twice: with 16 rings, i =
    // 8 and i = 9 both use angle 8, first about lowCentre, then about highCentre. The band between
    // them is a capsule's straight side; in a sphere it has no height.
    lathe(
        b, rings + 1, 24,
        [&](int i) {
            const int k = i <= half ? i : i - 1;
            const float a = angleOf(k);
            const float centre = i <= half ? lowCentre : highCentre;
            return Vec2(std::cos(a) * radius, centre + std::sin(a) * radius);
        },
        [&](int i, Vec3 dir) {
            const int k = i <= half ? i : i - 1;
            const float a = angleOf(k);
            return Vec3(dir.x * std::cos(a), std::sin(a), dir.z * std::cos(a));
        });
}

} // namespace

MeshData buildShape(PrimitiveShape shape) {
    Builder b;
    switch (shape) {
    case PrimitiveShape::Box:
        box(b);
        break;
    case PrimitiveShape::Sphere:
        sphere(b, 0.5f, 0, 0, 16);
        break;
    case PrimitiveShape::Capsule:
        // Radius 0.5 about centres at -0.5 and 0.5 makes a capsule 2 tall, from y = -1 to 1, the
        // same height as the cylinder.
        sphere(b, 0.5f, -0.5f, 0.5f, 16);
        break;
    case PrimitiveShape::Cylinder:
        lathe(
            b, 1, 24, [](int i) { return Vec2(0.5f, i == 0 ? -1.f : 1.f); },
            [](int, Vec3 dir) { return dir; });
        disc(b, 1, 0.5f, 24, true);
        disc(b, -1, 0.5f, 24, false);
        break;
    case PrimitiveShape::Plane:
        face(b, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 5);
        // The plane's face sits at y = 0, not 5 above it.
        for (size_t i = 1; i < b.m.vertices.size(); i += 6)
            b.m.vertices[i] = 0;
        break;
    case PrimitiveShape::Quad:
        face(b, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.5f);
        // Index 2 of each six floats is the position's z, so this moves the quad from z = -0.5 to
        // 0 and leaves the normals alone.
        for (size_t i = 2; i < b.m.vertices.size(); i += 6)
            b.m.vertices[i] = 0;
        break;
    }
    return b.m;
}

} // namespace tether::render
