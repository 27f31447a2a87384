# The web build's libraries under the names the desktop build finds them by:
# the C libraries scripts/web-deps built for wasm (PROMENADE_WEB_DEPS, its
# prefix) and the header-only ones it copied there. Emscripten itself brings
# WebGL 2, the html5 events and fetch.
if(NOT PROMENADE_WEB_DEPS)
  message(FATAL_ERROR "The web build needs -DPROMENADE_WEB_DEPS=<prefix printed by scripts/web-deps>; scripts/build --web passes it")
endif()

function(promenade_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;DEFINES;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(includes ${PROMENADE_WEB_DEPS}/include)
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes ${PROMENADE_WEB_DEPS}/include/${dir})
  endforeach()
  set(files)
  foreach(lib ${ARG_LIBS})
    list(APPEND files ${PROMENADE_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_LINK_LIBRARIES "${files}"
                                           INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

# spdlog with fmt, both header-only.
promenade_web_library(spdlog::spdlog DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
promenade_web_library(nlohmann_json::nlohmann_json)
promenade_web_library(glm::glm)
promenade_web_library(PNG::PNG LIBS png16 z)
promenade_web_library(libjpeg-turbo::turbojpeg LIBS turbojpeg)
promenade_web_library(Freetype::Freetype LIBS freetype INCLUDES freetype2)
promenade_web_library(PkgConfig::HARFBUZZ LIBS harfbuzz INCLUDES harfbuzz)
promenade_web_library(csv LIBS csv)
promenade_web_library(EXPAT::EXPAT LIBS expat)
