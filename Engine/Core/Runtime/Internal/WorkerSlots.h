#pragma once
// Three slots for the short-lived worker threads of a frame (the audio update uses the third). Every
// drain joins each busy slot, so no worker outlives the step that started it.
#include <array>
#include <cstddef>
#include <functional>
#include <thread>

namespace Orvax {

struct WorkerSlot {
    bool busy = false;
    std::thread thread;
};

// Slots 0 and 1: kept for the exported interface; nothing starts a worker in them.
std::array<WorkerSlot, 3>& WorkerSlots();

/// Runs work on a thread held in slot index (0..2) and marks the slot busy.
void StartWorker(std::size_t index, std::function<void()> work);

/// Joins every busy slot in order and marks it idle.
void DrainWorkerSlots();

}  // namespace Orvax
