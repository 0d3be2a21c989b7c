#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/System.h"

namespace tether {

class Camera;
class Canvas;
class Component;
class Engine;
class Light;
class LineRenderer;
class MeshRenderer;
class SplineRenderer;

/// What a view of the world draws.
struct DrawLists {
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<SplineRenderer*> splines;
    std::vector<Light*> lights;
    void clear() {
        meshes.clear();
        lines.clear();
        splines.clear();
        lights.clear();
    }
};

/// The engine's components that the window draws or sees through (shapes,
/// lines, ropes, lights, cameras, canvases), each listed while it is enabled
/// on an active object: they join in onEnable and leave in onDisable, so a
/// frame visits them and none of the objects that draw nothing. Only lists,
/// no GL: headless runs keep them too (Camera::main reads them).
/// Shapes are in no order (the view sorts them by distance); the rest are in
/// hierarchy order, sorted again only after one joined or left, or one of
/// them or an object above one was re-parented.
class Drawables : public System {
  public:
    explicit Drawables(Engine& engine);

    /// The engine's lists, made on first use.
    static Drawables& of(Engine& engine);
    /// The engine's lists, or null when nothing has joined them yet.
    static Drawables* find(const Engine& engine);

    void add(MeshRenderer& c);
    void remove(MeshRenderer& c);
    void add(LineRenderer& c);
    void remove(LineRenderer& c);
    void add(SplineRenderer& c);
    void remove(SplineRenderer& c);
    void add(Light& c);
    void remove(Light& c);
    void add(Camera& c);
    void remove(Camera& c);
    void add(Canvas& c);
    void remove(Canvas& c);

    const DrawLists& lists();
    const std::vector<Camera*>& cameras();
    /// Every listed canvas, nested ones too (a canvas's nesting changes with
    /// the hierarchy and with the canvases above it).
    const std::vector<Canvas*>& canvases();

  private:
    template <class T>
    static void join(std::vector<T*>& list, T& c);
    template <class T>
    static bool leave(std::vector<T*>& list, T& c);
    template <class T>
    static void sortInHierarchyOrder(std::vector<T*>& list);
    template <class T>
    static bool changedSince(const std::vector<T*>& list, uint64_t epoch);
    void order();

    Engine& m_engine;
    DrawLists m_lists;
    std::vector<Camera*> m_cameras;
    std::vector<Canvas*> m_canvases;
    bool m_unordered = false;         // a list in hierarchy order was added to or taken from
    uint64_t m_orderedHierarchy = 0;  // Engine::hierarchyEpoch when last sorted or checked
    uint64_t m_orderedTransforms = 0; // Engine::transformEpoch when last sorted
};

} // namespace tether
