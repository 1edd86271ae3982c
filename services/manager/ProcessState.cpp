#include "services/manager/ProcessState.h"

#include "rules/PendingTileManager.h"
#include "services/manager/BrovikGameManage.h"
#include "services/manager/SettingsKeys.h"

#include "engine/app/UserSettings.h"

ProcessState::ProcessState() = default;
ProcessState::~ProcessState() = default;
ProcessState::ProcessState(ProcessState&&) noexcept = default;
ProcessState& ProcessState::operator=(ProcessState&&) noexcept = default;

ProcessState& ProcessState::get() {
    static ProcessState state;
    return state;
}

void ProcessState::reset() {
    get() = ProcessState();
    // The store reads the game's own keys, and no others, when it opens.
    eng::UserSettings::setKeys(settings_keys::storedKeys());
}
