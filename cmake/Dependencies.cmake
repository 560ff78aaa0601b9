# The system's own dependencies, found through pkg-config or CMake packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(BDWGC REQUIRED IMPORTED_TARGET bdw-gc)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
pkg_check_modules(LZMA REQUIRED IMPORTED_TARGET liblzma)
find_package(box2d 2.4 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET GLOBAL libcurl)
# The audio kit's decoders.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET GLOBAL vorbisfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET GLOBAL libmpg123)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET GLOBAL libopenmpt)
# The sound fixtures of tests, fuzz seeds and benchmarks are encoded by them.
if(ORMEL_BUILD_TESTS OR ORMEL_BUILD_BENCH)
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET GLOBAL vorbisenc vorbis ogg)
  find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
endif()

if(ORMEL_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ORMEL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The navigation library (Debian's librecast-dev): the navigation mesh links its format-free
# parts (geometry helpers, node pools, the allocator hook), the data builder bakes with Recast,
# and tests and benchmarks compare with its own mesh.
find_path(RECASTNAVIGATION_INCLUDE_DIR recastnavigation/DetourCommon.h REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
add_library(ormel_detour INTERFACE)
target_link_libraries(ormel_detour INTERFACE ${DETOUR_LIBRARY})
add_library(ormel_recast INTERFACE)
target_link_libraries(ormel_recast INTERFACE ${RECAST_LIBRARY})
