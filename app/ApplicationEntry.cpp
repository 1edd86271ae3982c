/*
 * Ties the engine's abstract application type to the game's AppDelegate; the caller owns the
 * result.
 */
#include "app/ApplicationEntry.h"

#include "app/AppDelegate.h"

std::unique_ptr<eng::Application> createApplicationEntry() {
    return std::make_unique<AppDelegate>();
}
