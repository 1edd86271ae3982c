#include "services/manager/GameEnvironment.h"

namespace {
gEnvObj environment;
}

gEnvObj* gEnv = &environment;
