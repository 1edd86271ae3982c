# 64-bit ARM (Android's arm64-v8a): scripts/test-cross arm64.
set(BROVIK_CROSS_TRIPLET aarch64-linux-gnu)
set(BROVIK_CROSS_PROCESSOR aarch64)
set(BROVIK_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
