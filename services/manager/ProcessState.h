#pragma once

#include "rules/records/PlayerRecords.h"
#include "services/manager/GameEnvironment.h"

#include "engine/base/RefPtr.h"

#include <memory>

class BrovikGameManage;
class PendingTileManager;

// Everything of the game that lives for the whole process, in one object: the state the
// screens share (BrovikGameManage's static members refer into it), the environment record
// gEnv points at, the shape catalogue, the manager object, and the touch id each game screen
// class keeps. reset() puts all of it back as a new process has it; the launch calls it
// first, so a tool that launches again in one process, or a test that starts as a launch
// does, starts fresh without a list of its own.
//
// The replaceable services (sound engine, settings store, paths, open-link handler, record
// store, date) are not state: they are swapped through eng::ScopedOverride, and a reset
// leaves them as they are.
struct ProcessState {
    bool soundOn = true;
    bool musicOn = true;
    float offsetY = 0.0f;
    int totalScore = 0;
    bool bombLayer = false;
    bool hasShowBanner = false;
    rules::GameRecords records;
    gEnvObj environment;
    // Made at launch; the waiting pieces point into it.
    std::unique_ptr<PendingTileManager> catalogue;
    eng::RefPtr<BrovikGameManage> manager;
    // The touch that holds a piece on the classic and on the bomb screen; -1 when none.
    int classicTouchId = -1;
    int bombTouchId = -1;

    ProcessState();
    ~ProcessState();
    ProcessState(ProcessState&&) noexcept;
    ProcessState& operator=(ProcessState&&) noexcept;

    // The one object of the process.
    static ProcessState& get();
    // A fresh launch: every field back to the value above. Nothing of the old catalogue may
    // be on screen any more (the launch that calls this replaces the running scene).
    static void reset();
};
