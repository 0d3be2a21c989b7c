#pragma once
// The one way into OpenGL: libepoxy loads every entry point on the desktop
// (and must come before any other GL header); a browser or phone build has
// OpenGL ES 3.0 itself.
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
