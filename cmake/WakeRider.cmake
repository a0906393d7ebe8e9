# Each layer's include root: a folder in the build tree with links to the source folders the
# layer may include from, so that an include up the layers does not compile at all. engine/
# sees engine/; game/ also game/; content/ also content/. app/, tests/, bench/ and fuzz/ see
# the whole tree. The layering test checks the same rules, and the engine modules' insides,
# which an include path cannot draw (a module and its neighbours share engine/).
set(WR_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include-roots)
set(wr_below "")
foreach(layer engine game content)
  list(APPEND wr_below ${layer})
  file(MAKE_DIRECTORY ${WR_INCLUDE_ROOTS}/${layer})
  foreach(folder IN LISTS wr_below)
    if(NOT EXISTS ${WR_INCLUDE_ROOTS}/${layer}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${WR_INCLUDE_ROOTS}/${layer}/${folder}
           SYMBOLIC)
    endif()
  endforeach()
endforeach()

# Settings shared by every target of our own.
function(wr_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # g++ 12 reports false -Wrestrict overlaps in std::string concatenation at -O3 (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^[^/]*" layer "${where}")
  if(layer MATCHES "^(engine|game|content)$")
    target_include_directories(${target} PUBLIC ${WR_INCLUDE_ROOTS}/${layer})
  else()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# An engine or game library: wr_library(name ALIAS ns::name SOURCES ... DEPS ...)
function(wr_library name)
  cmake_parse_arguments(ARG "" "ALIAS" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  wr_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(ARG_ALIAS)
    add_library(${ARG_ALIAS} ALIAS ${name})
  endif()
endfunction()

# Adds <base>/<module> for every listed module. A listed module without a CMakeLists.txt is
# a configure error, so a misspelt or missing module cannot drop out of the build unseen.
function(wr_add_modules base)
  foreach(module IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${base}${module}/CMakeLists.txt)
      message(FATAL_ERROR "module ${base}${module} is listed in ${CMAKE_CURRENT_LIST_FILE} but "
                          "${CMAKE_CURRENT_SOURCE_DIR}/${base}${module}/CMakeLists.txt does not exist")
    endif()
    add_subdirectory(${base}${module})
  endforeach()
endfunction()

# CTest sets, each runnable alone with `ctest -L <label>`: unit (no display needed),
# render (needs a GL context, e.g. Xvfb), e2e (runs the game binary).
set(WR_TEST_LABELS unit render e2e)
# What the test programs' main() returns when a test skipped and none failed.
set(WR_SKIPPED_EXIT_CODE 77)

function(wr_register_test name label timeout)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} LABELS ${label}
                                          SKIP_RETURN_CODE ${WR_SKIPPED_EXIT_CODE})
  # Tests that open windows take turns on the display: a window another test's window covers
  # may read back pixels that are not its own.
  if(label STREQUAL "render" OR label STREQUAL "e2e")
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()

# One GoogleTest executable per module, registered with CTest with a timeout.
#   LABEL: unit (the default), render or e2e.
#   GL_TESTS: a gtest filter of the cases that need a GL context. They run as a second CTest
#   test, <name>_gl, labelled render; the rest stay in <name>.
function(wr_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;LABEL;GL_TESTS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_LABEL IN_LIST WR_TEST_LABELS)
    message(FATAL_ERROR "wr_test(${name}): LABEL ${ARG_LABEL} is not one of ${WR_TEST_LABELS}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  wr_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} wr_test_main GTest::gtest GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(ARG_GL_TESTS)
    wr_register_test(${name} ${ARG_LABEL} ${ARG_TIMEOUT}
                     ${name} --gtest_brief=1 --gtest_filter=-${ARG_GL_TESTS})
    wr_register_test(${name}_gl render ${ARG_TIMEOUT}
                     ${name} --gtest_brief=1 --gtest_filter=${ARG_GL_TESTS})
  else()
    wr_register_test(${name} ${ARG_LABEL} ${ARG_TIMEOUT} ${name} --gtest_brief=1)
  endif()
endfunction()

# The version the game reports, for the targets that compile the command line.
add_library(wr_version INTERFACE)
target_compile_definitions(wr_version INTERFACE WAKERIDER_VERSION="${PROJECT_VERSION}")

# Where the game's data installs, under the prefix; the Debian package follows the games
# policy (bin in games/, data in share/games/wakerider).
set(WR_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATADIR}/wakerider CACHE STRING
    "the game's data folder, relative to the install prefix")
if(IS_ABSOLUTE "${WR_INSTALL_GAMEDATADIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  message(FATAL_ERROR "WR_INSTALL_GAMEDATADIR and CMAKE_INSTALL_BINDIR must be relative to the "
                      "prefix, so that an installed tree can be moved as a whole")
endif()
# How the installed game finds its data: from its executable's folder, relatively.
file(RELATIVE_PATH WR_DATA_FROM_BIN ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${WR_INSTALL_GAMEDATADIR})
# The video encoders' module (engine/video) installs as a private library, found the same way.
set(WR_INSTALL_CODECDIR ${CMAKE_INSTALL_LIBDIR}/wakerider)
file(RELATIVE_PATH WR_CODEC_FROM_BIN ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${WR_INSTALL_CODECDIR})

# The name the desktop knows the game by: its desktop entry, metainfo and icon.
set(WR_APP_ID org.wakerider.wakerider)
# The icon theme's folders (<size>x<size>/apps/) that the build draws the icon into.
set(WR_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
