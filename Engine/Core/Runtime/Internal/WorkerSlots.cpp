/*
 * Keeps the frame's worker threads in one static array, which StartWorker fills and
 * DrainWorkerSlots joins and resets.
 */
#include "Core/Runtime/Internal/WorkerSlots.h"

namespace Orvax {

std::array<WorkerSlot, 3>& WorkerSlots()
{
    static std::array<WorkerSlot, 3> slots;
    return slots;
}

void StartWorker(std::size_t index, std::function<void()> work)
{
    WorkerSlot& slot = WorkerSlots().at(index);
    // Assigning to a std::thread that is still joinable ends the program, so the slot's earlier
    // worker is waited for first.
    if (slot.thread.joinable())
        slot.thread.join();
    slot.thread = std::thread(std::move(work));
    slot.busy = true;
}

void DrainWorkerSlots()
{
    for (WorkerSlot& slot : WorkerSlots()) {
        if (!slot.busy)
            continue;
        if (slot.thread.joinable())
            slot.thread.join();
        slot.thread = std::thread();
        slot.busy = false;
    }
}

}  // namespace Orvax
