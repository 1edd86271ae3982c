# Clang 14 with LLVM's C++ library (libc++), the pair the Android NDK builds with.
# Used by the clang preset; other presets that need clang (fuzzing) can name it too.
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-stdlib=libc++")
# Debian's libgtest and libgmock are built against libstdc++, so they are rebuilt here
# from Debian's googletest sources.
set(BROVIK_GTEST_FROM_SOURCE ON CACHE BOOL "Build GoogleTest from /usr/src/googletest")
# So is libbenchmark, and no sources of it are packaged: benchmarks stay with GCC.
set(BROVIK_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks in bench/")
