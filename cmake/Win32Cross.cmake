# The Windows-only part of the host (host/win32) is plain Win32 without Qt. On Linux it is
# cross-built with mingw-w64 as a project of its own, and its test program runs under wine as
# the CTest test tst_win32_host (registered in tests/host). scripts/run-tests.sh prepares the
# wine prefix and starts the wine server before CTest, using the paths in ./build/wine.env.
option(TARVOLT_WIN32_TESTS "Cross-build the Windows-only host code and test it under wine" ON)
if(TARVOLT_WIN32_TESTS AND NOT WIN32)
  find_program(TARVOLT_MINGW_CXX x86_64-w64-mingw32-g++)
  find_program(TARVOLT_WINE NAMES wine64 wine HINTS /usr/lib/wine)
  find_program(TARVOLT_WINESERVER NAMES wineserver HINTS /usr/lib/wine)
  if(NOT TARVOLT_MINGW_CXX OR NOT TARVOLT_WINE OR NOT TARVOLT_WINESERVER)
    message(FATAL_ERROR "The Windows-only host code needs mingw-w64 and wine: run scripts/setup.sh "
                        "(it installs them) or configure with -DTARVOLT_WIN32_TESTS=OFF.")
  endif()
  include(ExternalProject)
  set(TARVOLT_WIN32_BUILD_DIR ${CMAKE_BINARY_DIR}/host_win32)
  ExternalProject_Add(host_win32_cross
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/host/win32
    BINARY_DIR ${TARVOLT_WIN32_BUILD_DIR}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchains/mingw-w64-x86_64.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
      -DTARVOLT_VERSION=${PROJECT_VERSION}
      -DTARVOLT_BUILD_NUMBER=${TARVOLT_BUILD_NUMBER}
      -DTARVOLT_WIN32_TEST_DIR=${CMAKE_SOURCE_DIR}/tests/host/win32
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${TARVOLT_WIN32_BUILD_DIR}/tst_win32_host.exe)
  set(TARVOLT_WIN32_TEST_PROGRAM ${TARVOLT_WIN32_BUILD_DIR}/tst_win32_host.exe)
  set(TARVOLT_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wine.env CONTENT
"WINE=@TARVOLT_WINE@
WINESERVER=@TARVOLT_WINESERVER@
WINEPREFIX=@TARVOLT_WINE_PREFIX@
" @ONLY)
else()
  file(REMOVE ${CMAKE_BINARY_DIR}/wine.env)
endif()
