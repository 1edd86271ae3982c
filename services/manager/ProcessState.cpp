#include "services/manager/ProcessState.h"

#include "rules/PendingTileManager.h"
#include "services/manager/BrovikGameManage.h"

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
}
