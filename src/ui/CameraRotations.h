#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Swings its object about the vertical axis toward a world yaw of 60
/// degrees and back, 8 s each way, 999 times (about four and a half hours).
class CameraRotations : public Component {
  public:
    void start() override;
    static void reflect(TypeBuilder<CameraRotations>&) {}
};

} // namespace tether
