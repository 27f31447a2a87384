#pragma once
// The OpenGL ES 3.0 API, in one place so the rest of the engine never names a
// platform header.
#include <GLES3/gl3.h>
