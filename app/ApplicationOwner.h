#pragma once

#include "engine/app/Application.h"

#include <memory>

// The process-wide owner of the application entry object: exactly one lives at a time.
class ApplicationOwner {
public:
    ApplicationOwner() = delete;

    // Makes `application` the process's entry object; the previous one is deleted afterwards,
    // so while its destructor runs, current() already answers the new one.
    static void replace(std::unique_ptr<eng::Application> application);
    // The entry object, or nullptr before the first start hook.
    static eng::Application* current();
    // Deletes the entry object.
    static void reset();
};
