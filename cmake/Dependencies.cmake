# Every outside library, all from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
# Worker threads behind engine/jobs.
find_package(TBB REQUIRED)

# Bullet's CMake config lists a library Debian does not ship: use pkg-config (single precision).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Sound files (WAV, FLAC, Ogg Vorbis): reading clips, writing the generated ones and --audio-out.
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

# Recast/Detour ship no CMake config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(recast INTERFACE)
target_include_directories(recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast INTERFACE ${RECAST_Recast_LIBRARY} ${RECAST_Detour_LIBRARY}
                                       ${RECAST_DetourCrowd_LIBRARY} ${RECAST_DetourTileCache_LIBRARY})
add_library(Recast::Recast ALIAS recast)

# glm: degrees off, experimental extensions (quaternion helpers) on.
add_library(wr_glm INTERFACE)
target_link_libraries(wr_glm INTERFACE glm::glm)
target_compile_definitions(wr_glm INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_XYZW_ONLY)
