#pragma once
// The one way into OpenGL: libepoxy loads every entry point, and must come
// before any other GL header.
#include <epoxy/gl.h>
