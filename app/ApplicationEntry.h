#pragma once

#include "engine/app/Application.h"

#include <memory>

// Makes the game's application entry object, the one answer to the engine's application
// callbacks; the native start hook calls it once per load.
std::unique_ptr<eng::Application> createApplicationEntry();
