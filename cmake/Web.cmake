# Flags of the web build (emcmake, emscripten 3.1.6): wasm exceptions, no
# threads (any static host can serve the page: no cross-origin isolation),
# WebGL 2 as OpenGL ES 3.0, memory that grows with the tour.
set(PROMENADE_BENCH OFF CACHE BOOL "" FORCE)
set(PROMENADE_FUZZ OFF CACHE BOOL "" FORCE)
set(CMAKE_EXECUTABLE_SUFFIX ".js")
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
                 -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=0)
