# One static library per layer, built from every source file of its folder.
# Adding a file to a layer needs no edit here.
function(promenade_layer target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  promenade_warnings(${target})
endfunction()
