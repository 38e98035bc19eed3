#include "Platform/GuardedBytes.h"

#include <sys/mman.h>

#include <cstring>

namespace Orvax::Platform {

namespace {

// Offsets are 32-bit: stored signed they reach 2 GB back, unsigned 4 GB on; a margin covers what is added
// to them (record sizes, indices times entry sizes).
constexpr std::size_t kMargin = std::size_t(1) << 24;
constexpr std::size_t kBefore = (std::size_t(1) << 31) + kMargin;
constexpr std::size_t kAfter = (std::size_t(1) << 32) + kMargin;

}  // namespace

GuardedBytes::GuardedBytes(const std::vector<unsigned char>& bytes) : mSize(bytes.size())
{
    const std::size_t size = kBefore + bytes.size() + kAfter;
    void* reservation = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reservation == MAP_FAILED) {
        mFallback = bytes;
        mData = mFallback.data();
        return;
    }
    mReservation = reservation;
    mReservationSize = size;
    auto* data = static_cast<unsigned char*>(reservation) + kBefore;
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    mprotect(reservation, size, PROT_READ);
    mData = data;
}

GuardedBytes::~GuardedBytes()
{
    if (mReservation != nullptr)
        munmap(mReservation, mReservationSize);
}

}  // namespace Orvax::Platform
