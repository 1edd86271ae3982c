# GoogleTest and GoogleMock as GTest::gtest, GTest::gtest_main, GTest::gmock. Debian's
# prebuilt libraries are used unless they cannot link with this build (another C++ library,
# another architecture); then they are built from Debian's googletest sources.
option(BROVIK_GTEST_FROM_SOURCE "Build GoogleTest from source instead of Debian's libraries" OFF)
set(BROVIK_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources (Debian: googletest)")

if(NOT BROVIK_GTEST_FROM_SOURCE)
  find_package(GTest REQUIRED)
  return()
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# GoogleTest's own build names its libraries GTest::gtest, GTest::gmock, ...
add_subdirectory(${BROVIK_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
