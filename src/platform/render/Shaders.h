#pragma once
// The renderer's shaders. Their bodies are valid for both OpenGL 3.3 core and
// OpenGL ES 3.0 (WebGL 2): only the version line put in front differs.
#include <string>

#include "platform/render/Gl.h"

namespace tether::render {

/// "#version 330 core" on the desktop, "#version 300 es" with default
/// precisions on phones and in browsers.
const char* shaderVersionLine();

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kRibbonVertex;
extern const char* const kRibbonFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

/// Compiles and links a program with attribute locations fixed by the
/// sources' layout qualifiers; 0 with the driver's log in `error`.
GLuint buildProgram(const char* vertex, const char* fragment, std::string& error);

} // namespace tether::render
