# The layering check run on small trees of its own: each case is one source file with one
# include line, which the check must refuse (naming the file) or let pass.
# Run: cmake -DWR_SOURCE_DIR=<source dir> -DWR_WORK_DIR=<scratch dir> -P LayeringCases.cmake
if(NOT WR_SOURCE_DIR OR NOT WR_WORK_DIR)
  message(FATAL_ERROR "set WR_SOURCE_DIR to the source tree and WR_WORK_DIR to a scratch folder")
endif()

# file | the path it includes | refused or passes
set(cases
  # Another module's insides, from anywhere.
  "engine/ui/UiSystem.cpp|engine/render/gl/GlShader.h|refused"
  "engine/ui/UiSystem.h|engine/render/gl/GlOverlay.h|refused"
  "engine/renderer/Draw.cpp|engine/render/gl/GlShader.h|refused"
  "game/water/Water.cpp|engine/render/gl/GlBackend.h|refused"
  "content/scenes/RaceLevel.cpp|engine/audio/openal/Device.h|refused"
  "app/WindowedGame.cpp|engine/render/gl/GlBackend.h|refused"
  "bench/render/RenderBench.cpp|engine/render/gl/GlShader.h|refused"
  "fuzz/LevelFuzz.cpp|engine/render/gl/GlShader.h|refused"
  "tests/engine/ui/RenderedTextTest.cpp|engine/render/gl/GlShader.h|refused"
  "tests/game/water/WaterTest.cpp|engine/render/gl/GlResources.h|refused"
  # The layers as before.
  "engine/core/Runtime.cpp|game/core/EventManager.h|refused"
  "game/race/LapCounter.cpp|content/levels/LevelData.h|refused"
  "content/scenes/RaceLevel.cpp|app/Options.h|refused"
  "game/ui/Hud.cpp|SDL.h|refused"
  # A module's own insides, and its face from anywhere.
  "engine/render/Renderer.cpp|engine/render/gl/GlBackend.h|passes"
  "engine/render/gl/GlBackend.cpp|engine/render/gl/GlShader.h|passes"
  "tests/engine/render/GlShaderTest.cpp|engine/render/gl/GlShader.h|passes"
  "engine/ui/UiSystem.cpp|engine/render/Overlay.h|passes"
  "game/water/Water.cpp|engine/render/Material.h|passes"
  "app/main.cpp|engine/ui/UiSystem.h|passes"
)

set(failures "")
set(n 0)
foreach(case IN LISTS cases)
  math(EXPR n "${n} + 1")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 included)
  list(GET fields 2 expected)
  set(tree "${WR_WORK_DIR}/case${n}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${file}" "#include \"${included}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DWR_SOURCE_DIR=${tree}
                          -P ${WR_SOURCE_DIR}/tests/Layering.cmake
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "refused")
    if(code EQUAL 0)
      list(APPEND failures "${file} including ${included} was let pass")
    elseif(NOT err MATCHES "${file}: [^\n]*${included}")
      list(APPEND failures "${file} including ${included} was refused without naming both:\n${err}")
    endif()
  elseif(NOT code EQUAL 0)
    list(APPEND failures "${file} including ${included} was refused:\n${err}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "layering cases:\n  ${report}")
endif()
message(STATUS "layering cases: ${n} refused or let pass as they should")
