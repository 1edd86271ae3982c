# 32-bit ARM, hard float (Android's armeabi-v7a): scripts/test-cross armhf. Here char is
# unsigned and long and pointers are 32 bits wide.
set(BROVIK_CROSS_TRIPLET arm-linux-gnueabihf)
set(BROVIK_CROSS_PROCESSOR armv7l)
set(BROVIK_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# ARM code rather than Debian's default Thumb-2: a Thumb function's address has its low bit
# set, which GCC's UndefinedBehaviorSanitizer reports as a misaligned reference wherever a
# function is bound to a reference (a std::function made from a function's name). In ARM code
# its alignment check stays on for the data, where it matters.
set(CMAKE_C_FLAGS_INIT "-marm")
set(CMAKE_CXX_FLAGS_INIT "-marm")
