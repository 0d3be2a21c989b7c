/*
 * Draws the world as one camera sees it, into whatever framebuffer and viewport are current. The
 * constructor builds two programs, a vertex array for each shape and one for ribbons; ok() tells
 * whether the programs were built. drawView() clears, sorts the visible meshes into one instance
 * list per shape, picks the lights and issues one instanced draw for each list that is not empty.
 * Lines and splines follow as camera-facing ribbons in a single draw. The instance, light and
 * ribbon lists are members refilled for each view, and the GL context must be current from
 * construction to destruction.
 */
#include "platform/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Shaders.h"
#include "platform/spline/SplineRenderer.h"

namespace tether::render {

namespace {

// A matrix attribute takes one location per column, hence the gaps. The mesh vertex shader has to
// use the same numbers.
constexpr GLuint kModelLocation = 2; // four columns: 2..5
constexpr GLuint kColorLocation = 6;
constexpr GLuint kNormalLocation = 7; // three columns: 7..9

// Grows a buffer to hold `bytes` (doubling, so growth is rare), then fills it.
void upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    // `capacity` must belong to this very buffer. Growing discards the old contents, which is fine
    // as the data is written from the start. From 1000 bytes, a need of 1200 grows it to 2000 and
    // a need of 5000 to 5000.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// The radius of a sphere about the origin holding each unit shape.
constexpr float kShapeRadius[] = {0.867f, 0.5f, 1.0f, 1.119f, 7.072f, 0.708f};

// The six planes of the view's box (left, right, bottom, top, near, far),
// each pointing inwards, from the view-projection matrix.
struct Frustum {
    Vec4 planes[6];
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. So row3 + row0
    // >= 0 is the left side and row3 - row0 >= 0 the right. glm stores columns first, so each row
    // is picked out across the four columns. The near plane in this form needs a clip depth from
    // -1 to 1.
    explicit Frustum(const Mat4& m) {
        const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        const Vec4 p[6] = {row3 + row0, row3 - row0, row3 + row1,
                           row3 - row1, row3 + row2, row3 - row2};
        // Dividing by the normal's length turns the plane's result into a distance in world units,
        // which sees() can compare with a radius.
        for (int i = 0; i < 6; ++i)
            planes[i] = p[i] / glm::length(Vec3(p[i]));
    }
    // With radius 0.5, a centre 0.3 outside a plane is kept and one 0.6 outside is dropped. A
    // sphere near a corner may pass though it is out of view; that costs a draw but loses nothing
    // visible.
    bool sees(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

} // namespace

WorldRenderer::WorldRenderer() {
    m_meshProgram = buildProgram(kMeshVertex, kMeshFragment, m_error);
    // The second program is built only when the first succeeded, so a non-zero m_ribbonProgram
    // stands for both. ok() and the early return below rely on that.
    if (m_meshProgram) m_ribbonProgram = buildProgram(kRibbonVertex, kRibbonFragment, m_error);
    if (!m_ribbonProgram) return;
    auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    // The order here has to follow the order of the fields in m_mu, and the same goes for m_ru.
    m_mu = {u(m_meshProgram, "uViewProjection"), u(m_meshProgram, "uCamera"),
            u(m_meshProgram, "uAmbient"),        u(m_meshProgram, "uFogColor"),
            u(m_meshProgram, "uFogDensity"),     u(m_meshProgram, "uLightCount"),
            u(m_meshProgram, "uLightPosition"),  u(m_meshProgram, "uLightDirection"),
            u(m_meshProgram, "uLightColor")};
    m_ru = {u(m_ribbonProgram, "uViewProjection"), u(m_ribbonProgram, "uCamera"),
            u(m_ribbonProgram, "uFogColor"), u(m_ribbonProgram, "uFogDensity")};

    // Must exist before the loop, as each shape's vertex array records this buffer in its
    // attribute pointers.
    glGenBuffers(1, &m_instanceBuffer);
    for (int s = 0; s < kShapes; ++s) {
        const MeshData data = buildShape(static_cast<PrimitiveShape>(s));
        Mesh& m = m_meshes[static_cast<size_t>(s)];
        glGenVertexArrays(1, &m.vao);
        // From here the vertex array remembers the attribute setup and the index buffer, so
        // drawing needs only this one bind.
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // Each vertex is six floats, 24 bytes: location 0 reads the first three and location 1 the
        // three from byte 12.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glGenBuffers(1, &m.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        // The instance attributes all read the one shared instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(kModelLocation + c);
            // Column c starts 16 * c bytes in, so column 2 is at byte 32. This needs `model` to be
            // the first member of Instance.
            glVertexAttribPointer(kModelLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(c * 4 * sizeof(float)));
            // A divisor of 1 steps the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(kModelLocation + c, 1);
        }
        glEnableVertexAttribArray(kColorLocation);
        glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, color)));
        glVertexAttribDivisor(kColorLocation, 1);
        for (GLuint c = 0; c < 3; ++c) {
            glEnableVertexAttribArray(kNormalLocation + c);
            glVertexAttribPointer(
                kNormalLocation + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<void*>(offsetof(Instance, normal) + c * 3 * sizeof(float)));
            glVertexAttribDivisor(kNormalLocation + c, 1);
        }
    }

    glGenVertexArrays(1, &m_ribbonVao);
    glBindVertexArray(m_ribbonVao);
    glGenBuffers(1, &m_ribbonBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_ribbonBuffer);
    glEnableVertexAttribArray(0);
    // Seven floats per vertex, position then colour. addRibbon() writes this layout and the draw
    // divides by the same 7.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

// The checks skip what was not created, as after a constructor that returned early because a
// program failed to build.
WorldRenderer::~WorldRenderer() {
    for (Mesh& m : m_meshes) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vertices) glDeleteBuffers(1, &m.vertices);
        if (m.indices) glDeleteBuffers(1, &m.indices);
    }
    if (m_instanceBuffer) glDeleteBuffers(1, &m_instanceBuffer);
    if (m_ribbonVao) glDeleteVertexArrays(1, &m_ribbonVao);
    if (m_ribbonBuffer) glDeleteBuffers(1, &m_ribbonBuffer);
    if (m_meshProgram) glDeleteProgram(m_meshProgram);
    if (m_ribbonProgram) glDeleteProgram(m_ribbonProgram);
}

bool WorldRenderer::ok(std::string& error) const {
    if (m_ribbonProgram) return true;
    error = m_error;
    return false;
}

// Packs light i into three arrays of four floats: position and kind, direction and cone, colour
// and range. Light 1 starts at index 4. `i` must be below kMaxLights and `forward` must not be
// zero, as it is normalized.
void WorldRenderer::setLight(int i, LightType type, const Vec3& p, const Vec3& forward,
                             const Color& color, float intensity, float range, float spotAngle) {
    const Vec3 f = glm::normalize(forward);
    // The angle is the whole cone, so 60 degrees gives a half of 30 and a stored cosine of about
    // 0.866. A cosine can be compared directly with the dot product of two unit directions.
    const float half = glm::radians(std::clamp(spotAngle, 0.f, 179.f) * 0.5f);
    // The shader has to read the same codes: 0 point, 1 spot, 2 directional.
    const float kind = type == LightType::Point ? 0.f : type == LightType::Spot ? 1.f : 2.f;
    const float k = std::max(intensity, 0.f);
    const size_t o = static_cast<size_t>(i) * 4;
    m_lightPosition[o] = p.x, m_lightPosition[o + 1] = p.y, m_lightPosition[o + 2] = p.z;
    m_lightPosition[o + 3] = kind;
    m_lightDirection[o] = f.x, m_lightDirection[o + 1] = f.y, m_lightDirection[o + 2] = f.z;
    m_lightDirection[o + 3] = std::cos(half);
    m_lightColor[o] = color.r * k, m_lightColor[o + 1] = color.g * k;
    m_lightColor[o + 2] = color.b * k, m_lightColor[o + 3] = std::max(range, 0.f);
}

void WorldRenderer::pickLights(const Vec3& eye, const Vec3& forward, const WorldLists& lists,
                               const EnvironmentSettings* flashlight, FrameStats& stats) {
    // The flashlight, when there is one, takes the first slot, so lights in the scene cannot crowd
    // it out. It counts towards kMaxLights.
    m_lightCount = 0;
    // The flashlight in the player's hand shines where the screen's camera looks.
    if (flashlight && flashlight->flashlight && flashlight->flashlightIntensity > 0)
        setLight(m_lightCount++, LightType::Spot, eye, forward, flashlight->flashlightColor,
                 flashlight->flashlightIntensity, flashlight->flashlightRange,
                 flashlight->flashlightAngle);
    // Directional lights first (they reach everywhere), then the nearest.
    m_lightOrder.clear();
    for (const Light* l : lists.lights) {
        // Measures to the edge of a light's range, not to its centre. A light 12 away with range
        // 11 gives 1 and goes before one 10 away with range 8, which gives 2.
        const float d = l->type == LightType::Directional
                            ? -1.f
                            : glm::length(l->gameObject().transform().position() - eye) - l->range;
        m_lightOrder.emplace_back(d, l);
    }
    // Stable without std::stable_sort's buffer; scenes have a handful of lights.
    for (size_t i = 1; i < m_lightOrder.size(); ++i)
        for (size_t k = i; k > 0 && m_lightOrder[k - 1].first > m_lightOrder[k].first; --k)
            std::swap(m_lightOrder[k - 1], m_lightOrder[k]);
    // Lights beyond kMaxLights are left out of this view, those sorted last going first.
    for (size_t i = 0; i < m_lightOrder.size() && m_lightCount < kMaxLights; ++i) {
        const Light& l = *m_lightOrder[i].second;
        const Transform& t = l.gameObject().transform();
        setLight(m_lightCount++, l.type, t.position(), t.forward(), l.color, l.intensity, l.range,
                 l.spotAngle);
    }
    stats.lights = m_lightCount;
}

// Appends to m_ribbon without clearing it, so that one draw can take all lines and splines
// together.
void WorldRenderer::addRibbon(const std::vector<Vec3>& points, float width, const Color& color,
                              const Vec3& eye) {
    // The line runs down the middle, with half the width on either side. A negative width becomes
    // zero and draws nothing.
    const float half = std::max(width, 0.f) * 0.5f;
    if (points.size() < 2 || half <= 0) return;
    // Each point gets a side vector across the line and towards neither the
    // camera nor along the line, so the ribbon shows its full width.
    auto sideAt = [&](size_t i) {
        // At an inner point this spans from the previous point to the next, so both segments meet
        // on the same side vector and leave no gap. At either end it uses the one neighbour there
        // is.
        const Vec3 along = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
        Vec3 side = glm::cross(along, eye - points[i]);
        const float len = glm::length(side);
        // A line pointing straight at the camera, or points that coincide, give a side of almost
        // no length. The upward fallback avoids dividing by it.
        return len > 1e-6f ? side * (half / len) : Vec3(0, half, 0);
    };
    Vec3 prevSide = sideAt(0);
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec3 side = sideAt(i);
        // Each segment is two triangles, a-b-c and c-b-d, written as six separate vertices: three
        // points make 12 vertices, or 84 floats.
        const Vec3 a = points[i - 1] - prevSide, b = points[i - 1] + prevSide;
        const Vec3 c = points[i] - side, d = points[i] + side;
        for (const Vec3* v : {&a, &b, &c, &c, &b, &d})
            m_ribbon.insert(m_ribbon.end(), {v->x, v->y, v->z, color.r, color.g, color.b, color.a});
        prevSide = side;
    }
}

void WorldRenderer::drawView(const Camera& camera, float aspect, const WorldLists& lists,
                             const EnvironmentSettings& env, bool playersView, FrameStats& stats) {
    const Transform& ct = camera.gameObject().transform();
    const Vec3 eye = ct.position();
    const Quat rot = ct.rotation();
    // The engine's axes are left-handed (+z forward, +x right, +y up).
    const Mat4 view = glm::lookAtLH(eye, eye + rot * Vec3(0, 0, 1), rot * Vec3(0, 1, 0));
    // The limits keep the projection finite: near must be above zero and far beyond near. With
    // near 5 and far 2, far becomes 5.005.
    const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane * 1.001f);
    const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.f, 179.f));
    // The NO variant gives the -1 to 1 depth that OpenGL clips to by default and that Frustum's
    // near plane counts on. The view comes last in the product, so it is applied first.
    const Mat4 viewProjection =
        glm::perspectiveLH_NO(fov, std::max(aspect, 0.0001f), nearPlane, farPlane) * view;

    const Color& bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The state is set again for each view, so other drawing in between may change it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    ++stats.views;

    // Clearing keeps the memory, so later views seldom need to allocate.
    for (auto& list : m_instances)
        list.clear();
    // Shapes wholly outside the view cost the vertex work of drawing them:
    // leave them out (most of a building is behind the camera or walls).
    const Frustum frustum(viewProjection);
    for (const MeshRenderer* m : lists.meshes) {
        const auto shape = static_cast<size_t>(m->shape);
        // The value indexes both m_instances and kShapeRadius. A negative one turns into a huge
        // size_t and is skipped here too.
        if (shape >= kShapes) continue;
        const Mat4 model = m->gameObject().transform().localToWorldMatrix();
        // The column lengths are the scales along the three axes. The largest is used so that
        // uneven scale is covered: scales of 1, 3 and 1 with radius 0.5 give 1.5.
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                      glm::length(Vec3(model[2]))});
        if (!frustum.sees(Vec3(model[3]), kShapeRadius[shape] * scale)) continue;
        Instance inst;
        // Copied column by column as the attributes read it, which puts the translation at 12 to
        // 14, where the sort below looks for it.
        std::copy_n(glm::value_ptr(model), 16, inst.model);
        // Worked out here once rather than for every vertex on the GPU.
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        // The inverse transpose keeps normals at right angles to a surface scaled unevenly: a
        // scale of 2 along x becomes 0.5.
        std::copy_n(glm::value_ptr(normal), 9, inst.normal);
        const Color c = m->materialColor();
        inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
        m_instances[shape].push_back(inst);
    }
    // Nearest first, so that the depth test spares the shading of what lies
    // behind (walls hide most of a building).
    for (auto& list : m_instances)
        std::sort(list.begin(), list.end(), [&eye](const Instance& a, const Instance& b) {
            // Squared distances sort in the same order and save the square root.
            const Vec3 da = Vec3(a.model[12], a.model[13], a.model[14]) - eye;
            const Vec3 db = Vec3(b.model[12], b.model[13], b.model[14]) - eye;
            return glm::dot(da, da) < glm::dot(db, db);
        });
    // Only the player's own view passes the settings on, so other cameras get no flashlight.
    pickLights(eye, rot * Vec3(0, 0, 1), lists, playersView ? &env : nullptr, stats);

    glUseProgram(m_meshProgram);
    glUniformMatrix4fv(m_mu.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(m_mu.camera, eye.x, eye.y, eye.z);
    glUniform3f(m_mu.ambient, env.ambientColor.r, env.ambientColor.g, env.ambientColor.b);
    glUniform3f(m_mu.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
    glUniform1f(m_mu.fogDensity, env.fogDensity);
    glUniform1i(m_mu.lightCount, m_lightCount);
    // The arrays go up whole. Slots from m_lightCount on may still hold an earlier view's lights,
    // so the shader must stop at uLightCount.
    glUniform4fv(m_mu.lightPosition, kMaxLights, m_lightPosition.data());
    glUniform4fv(m_mu.lightDirection, kMaxLights, m_lightDirection.data());
    glUniform4fv(m_mu.lightColor, kMaxLights, m_lightColor.data());
    for (size_t s = 0; s < kShapes; ++s) {
        const auto& list = m_instances[s];
        if (list.empty()) continue;
        // All shapes share this buffer and each overwrites it from the start, so the upload must
        // come right before its own draw. GL keeps commands in order, so earlier draws still see
        // their own data.
        upload(m_instanceBuffer, m_instanceCapacity, list.data(), list.size() * sizeof(Instance));
        glBindVertexArray(m_meshes[s].vao);
        // The index type must match the uint16_t indices stored by the constructor.
        glDrawElementsInstanced(GL_TRIANGLES, m_meshes[s].indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(list.size()));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(list.size());
    }

    // Ribbons are rebuilt for each view, because their sides depend on where the eye is.
    m_ribbon.clear();
    for (const LineRenderer* l : lists.lines)
        addRibbon(l->positions, l->width, l->color, eye);
    for (const SplineRenderer* s : lists.splines) {
        s->drawnPoints(m_points);
        addRibbon(m_points, s->width, s->color, eye);
    }
    // The depth buffer still holds the meshes, so ribbons behind solid shapes stay hidden. With
    // blending off, a colour's alpha does not mix them with what is behind.
    if (!m_ribbon.empty()) {
        glUseProgram(m_ribbonProgram);
        glUniformMatrix4fv(m_ru.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3f(m_ru.camera, eye.x, eye.y, eye.z);
        glUniform3f(m_ru.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
        glUniform1f(m_ru.fogDensity, env.fogDensity);
        upload(m_ribbonBuffer, m_ribbonCapacity, m_ribbon.data(), m_ribbon.size() * sizeof(float));
        glBindVertexArray(m_ribbonVao);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_ribbon.size() / 7));
        ++stats.drawCalls;
    }
    // Unbinding keeps a later index buffer bind from being recorded in one of these vertex arrays.
    glBindVertexArray(0);
}

} // namespace tether::render
