# The web build's unit tests: engine's tests that need no GL, server sockets
# or gpsd, built for wasm and run under node, so the browser's backends (text
# services, number reading) pass the same tests as the desktop's. GoogleTest
# is built from the source Debian's libgtest-dev ships.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(web_test_sources
    engine/core/ParseNumberTest.cpp
    engine/CsvReaderTest.cpp
    engine/CultureTest.cpp
    engine/EventsTest.cpp
    engine/LifecycleTest.cpp
    engine/MathTest.cpp
    engine/TweenTest.cpp
    engine/UnicodeTest.cpp
    engine/WebClientTest.cpp
    engine/geo/JsonItemTest.cpp
    engine/geo/ProjectionTest.cpp
    engine/geo/TrackTest.cpp
    engine/reflect/ReflectTest.cpp
    engine/render/TextureLoaderTest.cpp)
list(TRANSFORM web_test_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
add_executable(engine_web_tests ${web_test_sources})
promenade_warnings(engine_web_tests)
target_link_libraries(engine_web_tests PRIVATE engine gtest gmock gtest_main)
target_compile_definitions(engine_web_tests PRIVATE PROMENADE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
promenade_link_layers(engine_web_tests)
# Node's own file system under the tests (fixtures are read in place); node's
# built-in fetch breaks emscripten 3.1.6's output.
target_link_options(engine_web_tests PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
# The web client's backend is the browser's fetch.
target_link_options(engine_web_tests PRIVATE -sFETCH=1)
add_test(NAME engine_web_tests COMMAND node $<TARGET_FILE:engine_web_tests> WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(engine_web_tests PROPERTIES ENVIRONMENT "NODE_OPTIONS=--no-experimental-fetch")
