#pragma once
// The record every asset user holds. The resource manager owns records and their payloads; a record's
// address stays fixed while it is registered, so a reload swaps the payload inside it and every holder
// sees the new one.
#include <cstdint>
#include <string>

namespace Orvax::Assets {

struct IResource {
    IResource() = default;
    IResource(const IResource&) = default;
    IResource& operator=(const IResource&) = default;
    /// Releases the size text only; the payload belongs to the manager's destruction by kind.
    virtual ~IResource() = default;

    void* mData = nullptr;         ///< Texture, Model, Shader, ShaderProgram or Sound.
    std::uint8_t mbUsed : 1 = 1;   ///< Set on creation and on every fetch; cleared by the usage reset.
    const char* mType = "DATA";    ///< Kind of payload; destruction dispatches on it.
    std::string mSize;             ///< Size of the source file as text ("1.5 KB").
    std::uint64_t mLastWrite = 0;  ///< Last-write time of the source file (100 ns ticks), 0 when missing.
};

/// A record of a known payload type. Adds no fields: the manager hands out IResource*, callers cast.
template <typename T>
struct TResource : IResource {
    T* Get() const { return static_cast<T*>(mData); }
};

}  // namespace Orvax::Assets
