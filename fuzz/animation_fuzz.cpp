// Skeletal-animation files: any text gives armatures and problems, never an exception.
#include "engine/armature/ArmatureFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const eng::ArmatureFile file =
        eng::ArmatureFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)file;
    return 0;
}
