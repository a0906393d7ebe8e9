# The layers of the tree, checked on every include line:
#   engine/ is generic and never includes from game/ or content/; game/ never from content/,
#   content/ never from app/ (each layer sees only those under it);
#   game/ sees only engine/ interfaces and never includes a platform library (SDL, GL,
#   OpenAL, Bullet, Recast/Detour, FFmpeg), which is what lets the whole game run headless;
#   an engine module keeps its insides: the files in a subfolder of engine/<module>/ (the
#   OpenGL backend in engine/render/gl/) are included only by that module and its own tests
#   (tests/engine/<module>/). Everyone else, the other engine modules included, goes through
#   the headers at the top of the module's folder, its public face.
# Run: cmake -DWR_SOURCE_DIR=<source dir> -P Layering.cmake (CTest does, as "layering"; the
# "layering_cases" test runs it on small trees of its own that must be refused or let pass).
if(NOT WR_SOURCE_DIR)
  message(FATAL_ERROR "set WR_SOURCE_DIR to the source tree")
endif()

set(violations "")

# Records every include in <layer>/ whose path matches <pattern>; <what> names it.
function(forbid layer what pattern)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false
       "${WR_SOURCE_DIR}/${layer}/*.h" "${WR_SOURCE_DIR}/${layer}/*.hpp"
       "${WR_SOURCE_DIR}/${layer}/*.cpp" "${WR_SOURCE_DIR}/${layer}/*.inl")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" path "${line}")
      if(path MATCHES "${pattern}")
        file(RELATIVE_PATH relative "${WR_SOURCE_DIR}" "${source}")
        list(APPEND violations "${relative}: ${layer}/ may not include ${what}: ${path}")
      endif()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

# Records every include, anywhere in the tree, of a subfolder of an engine module by a file
# outside that module and its tests.
function(forbid_insides)
  set(sources "")
  foreach(top IN ITEMS engine game content app tests bench fuzz)
    file(GLOB_RECURSE found LIST_DIRECTORIES false
         "${WR_SOURCE_DIR}/${top}/*.h" "${WR_SOURCE_DIR}/${top}/*.hpp"
         "${WR_SOURCE_DIR}/${top}/*.cpp" "${WR_SOURCE_DIR}/${top}/*.inl")
    list(APPEND sources ${found})
  endforeach()
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${WR_SOURCE_DIR}" "${source}")
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" path "${line}")
      if(NOT path MATCHES "^engine/([^/]+)/[^/]+/")
        continue()
      endif()
      set(module "${CMAKE_MATCH_1}")
      if(NOT relative MATCHES "^(tests/)?engine/${module}/")
        list(APPEND violations
             "${relative}: the insides of engine/${module} are its own (use its public headers): ${path}")
      endif()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

forbid(engine "game/, content/ or app/" "^(game|content|app)/")
forbid(game "content/ or app/" "^(content|app)/")
forbid(content app/ "^app/")
forbid(game SDL "^SDL")
forbid(game "OpenGL or epoxy" "^(GL|GLES[0-9]*|epoxy|KHR)/")
forbid(game OpenAL "^(AL/|al\\.h$|alc\\.h$|alext\\.h$|efx)")
forbid(game Bullet "^(btBullet|Bullet|LinearMath/)")
forbid(game Recast/Detour "^(Recast|Detour|recastnavigation/)")
forbid(game oneTBB "^(tbb|oneapi)/")
forbid(game sndfile "^sndfile")
forbid(game FFmpeg "^lib(avcodec|avformat|avutil|swscale|swresample)/")
forbid_insides()

if(violations)
  list(JOIN violations "\n  " report)
  message(FATAL_ERROR "layering broken:\n  ${report}")
endif()
message(STATUS "layering: every layer and every engine module keeps to its own")
