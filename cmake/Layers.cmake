# One static library per layer, built from every source file of its folder.
# Adding a file to a layer needs no edit here.
function(promenade_layer target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES PROMENADE_LINK_WHOLE TRUE)
  promenade_warnings(${target})
endfunction()

# Classes register themselves with the type registry (and media loaders with
# the asset store) from static initialisers in their own object files, which
# a plain static link drops when nothing names them. An executable therefore
# links every object of the layers it uses, directly or through others (and
# of any other library marked PROMENADE_LINK_WHOLE).
function(promenade_link_layers target)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(layers)
  set(seen)
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(whole ${item} PROMENADE_LINK_WHOLE)
    if(whole)
      list(APPEND layers "$<TARGET_FILE:${item}>")
    endif()
    get_target_property(dependencies ${item} INTERFACE_LINK_LIBRARIES)
    if(dependencies)
      list(APPEND queue ${dependencies})
    endif()
  endwhile()
  if(layers)
    list(JOIN layers " " files)
    target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive ${files} -Wl,--no-whole-archive")
  endif()
endfunction()
