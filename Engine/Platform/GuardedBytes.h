#pragma once
// A read-only copy of some bytes placed in the middle of a wide reservation of zero pages. A reader that
// follows offsets stored in the data itself (stb_truetype trusts every 32-bit offset of a font, signed or
// not) then reads zeros outside the copy instead of faulting on a damaged file.
#include <cstddef>
#include <span>
#include <vector>

namespace Orvax::Platform {

class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<unsigned char>& bytes);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    /// The copy; inside the guard when the reservation could be made, else a plain copy.
    std::span<const unsigned char> Bytes() const { return {mData, mSize}; }
    bool IsGuarded() const { return mReservation != nullptr; }

private:
    void* mReservation = nullptr;
    std::size_t mReservationSize = 0;
    std::vector<unsigned char> mFallback;
    const unsigned char* mData = nullptr;
    std::size_t mSize = 0;
};

}  // namespace Orvax::Platform
