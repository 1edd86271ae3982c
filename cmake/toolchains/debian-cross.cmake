# Cross builds with Debian's cross compilers (g++-<triplet>) and multi-arch libraries
# (lib*-dev:<arch>, in /usr/lib/<triplet>). Included by the per-target toolchain files, which
# set BROVIK_CROSS_TRIPLET, BROVIK_CROSS_PROCESSOR and BROVIK_CROSS_QEMU first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${BROVIK_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${BROVIK_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BROVIK_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${BROVIK_CROSS_TRIPLET})

# Libraries and CMake packages are looked up in the target's multi-arch directory
# (/usr/lib/<triplet>); headers and arch-independent packages (/usr/include, /usr/share) are
# shared with the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# Test programs run under qemu-user; ctest, GoogleTest's discovery and the tests that start
# the build's own programs go through this. The target's run-time libraries come from the
# multi-arch packages (libc6:<arch>, libstdc++6, libasan8, libubsan1), so qemu needs no -L
# (with -L /usr/<triplet>, qemu 7.2 hangs in the first thread a program starts). LeakSanitizer
# cannot stop the threads of a program under qemu-user; AddressSanitizer itself works.
set(CMAKE_CROSSCOMPILING_EMULATOR env ASAN_OPTIONS=detect_leaks=0 ${BROVIK_CROSS_QEMU})

# Debian's libgtest is built for the host only; it is rebuilt from source for the target.
set(BROVIK_GTEST_FROM_SOURCE ON CACHE BOOL "Build GoogleTest from /usr/src/googletest")
# Neither libbenchmark nor a JVM is there for the target.
set(BROVIK_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks in bench/")
