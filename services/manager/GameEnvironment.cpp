/*
 * Points gEnv at the record inside ProcessState, which a reset refills in place.
 */
#include "services/manager/GameEnvironment.h"

#include "services/manager/ProcessState.h"

gEnvObj* gEnv = &ProcessState::get().environment;
