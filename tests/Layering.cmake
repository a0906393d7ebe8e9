# The layers of the tree, checked on every include line:
#   engine/ is generic and never includes from game/ or content/;
#   game/ sees only engine/ interfaces and never includes a platform library (SDL, GL,
#   OpenAL, Bullet, Recast/Detour, FFmpeg), which is what lets the whole game run headless.
# Run: cmake -DWR_SOURCE_DIR=<source dir> -P Layering.cmake (CTest does, as "layering").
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

forbid(engine "game/ or content/" "^(game|content)/")
forbid(game SDL "^SDL")
forbid(game "OpenGL or epoxy" "^(GL|GLES[0-9]*|epoxy|KHR)/")
forbid(game OpenAL "^(AL/|al\\.h$|alc\\.h$|alext\\.h$|efx)")
forbid(game Bullet "^(btBullet|Bullet|LinearMath/)")
forbid(game Recast/Detour "^(Recast|Detour|recastnavigation/)")
forbid(game oneTBB "^(tbb|oneapi)/")
forbid(game sndfile "^sndfile")
forbid(game FFmpeg "^lib(avcodec|avformat|avutil|swscale|swresample)/")

if(violations)
  list(JOIN violations "\n  " report)
  message(FATAL_ERROR "layering broken:\n  ${report}")
endif()
message(STATUS "layering: engine/ and game/ keep to their layers")
