/*
 * Checks how a stored renderer pointer is told from a dead one: add hands out a generation, remove
 * ends it, and isAlive wants pointer and generation to match. The registry is static and shared
 * between tests, so they use different addresses and remove what they add.
 */
#include "engine/render/RendererRegistry.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Addresses only: the registry never looks behind the pointers.
SDL_Renderer* fakeRenderer(std::uintptr_t address) {
    return reinterpret_cast<SDL_Renderer*>(address);
}

TEST(RendererRegistryTest, ARendererIsAliveFromAddUntilRemove) {
    SDL_Renderer* r = fakeRenderer(0x1000);
    EXPECT_EQ(RendererRegistry::generationOf(r), 0u);

    const std::uint64_t generation = RendererRegistry::add(r);
    // Zero is the answer for a pointer that is not registered, so a real generation has to differ
    // from it.
    EXPECT_NE(generation, 0u);
    EXPECT_EQ(RendererRegistry::generationOf(r), generation);
    EXPECT_TRUE(RendererRegistry::isAlive(r, generation));

    RendererRegistry::remove(r);
    EXPECT_FALSE(RendererRegistry::isAlive(r, generation));
    EXPECT_EQ(RendererRegistry::generationOf(r), 0u);
}

TEST(RendererRegistryTest, ANewRendererAtAReusedAddressIsNotTheOldOne) {
    SDL_Renderer* r = fakeRenderer(0x2000);
    const std::uint64_t first = RendererRegistry::add(r);
    RendererRegistry::remove(r);
    const std::uint64_t second = RendererRegistry::add(r);

    // The address is the same both times, so only the generation can tell the two apart.
    EXPECT_NE(first, second);
    EXPECT_FALSE(RendererRegistry::isAlive(r, first));
    EXPECT_TRUE(RendererRegistry::isAlive(r, second));
    RendererRegistry::remove(r);
}

TEST(RendererRegistryTest, UnregisteredRenderersAnswerForThemselves) {
    // Generation 0: made outside our Renderer, so the registry cannot know it died.
    EXPECT_TRUE(RendererRegistry::isAlive(fakeRenderer(0x3000), 0));
}

} // namespace
} // namespace eng
