#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/Drawables.h"
#include "platform/gfx/Environment.h"
#include "platform/gfx/Light.h"
#include "platform/render/FrameStats.h"
#include "platform/render/Gl.h"

namespace tether {
class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class SplineRenderer;
} // namespace tether

namespace tether::render {

/// What a frame's views draw, gathered once per frame.
using WorldLists = DrawLists;

/// Draws the 3D world seen by one camera into the bound target: shapes
/// instanced per mesh (one draw call for every box, one for every sphere...),
/// cables and ropes as one batch of camera-facing ribbons.
class WorldRenderer {
  public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool ok(std::string& error) const;
    /// Clears to the camera's background and draws the lists; `aspect` is
    /// the target's width over height. The player's view (the screen's)
    /// carries the environment's flashlight.
    void drawView(const Camera& camera, float aspect, const WorldLists& lists,
                  const EnvironmentSettings& environment, bool playersView, FrameStats& stats);

    static constexpr int kMaxLights = 8;
    static constexpr int kShapes = 6;

  private:
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    struct Instance {
        float model[16];
        float color[4];
        float normal[9]; // inverse transpose of the model's 3 x 3, by columns
    };
    void pickLights(const Vec3& eye, const Vec3& forward, const WorldLists& lists,
                    const EnvironmentSettings* flashlight, FrameStats& stats);
    void setLight(int i, LightType type, const Vec3& position, const Vec3& forward,
                  const Color& color, float intensity, float range, float spotAngle);
    void addRibbon(const std::vector<Vec3>& points, float width, const Color& color,
                   const Vec3& eye);

    std::string m_error;
    GLuint m_meshProgram = 0, m_ribbonProgram = 0;
    std::array<Mesh, kShapes> m_meshes{};
    GLuint m_instanceBuffer = 0;
    size_t m_instanceCapacity = 0;
    GLuint m_ribbonVao = 0, m_ribbonBuffer = 0;
    size_t m_ribbonCapacity = 0;

    // Per-frame scratch, kept so steady frames allocate nothing.
    std::array<std::vector<Instance>, kShapes> m_instances;
    std::vector<float> m_ribbon; // position 3, colour 4 per vertex
    std::vector<Vec3> m_points;
    std::vector<std::pair<float, const Light*>> m_lightOrder;
    std::array<float, kMaxLights * 4> m_lightPosition{}, m_lightDirection{}, m_lightColor{};
    int m_lightCount = 0;

    struct MeshUniforms {
        GLint viewProjection, camera, ambient, fogColor, fogDensity, lightCount, lightPosition,
            lightDirection, lightColor;
    } m_mu{};
    struct RibbonUniforms {
        GLint viewProjection, camera, fogColor, fogDensity;
    } m_ru{};
};

} // namespace tether::render
