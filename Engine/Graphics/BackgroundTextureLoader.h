#pragma once
// Decodes the textures of a level change one at a time on a worker thread, while the loading screen
// runs, and uploads each on the main thread. The texture importer queues the requests; the main loop
// calls Step once per frame, after presenting. Requests are served last-queued first; the marker
// request (no record, no path) at the bottom ends a batch and lets the level manager load the level.
//
// Threads: everything here runs on the main thread except the decode itself, which touches only the
// texture it decodes into. A texture the resource manager destroys while it is being decoded is handed
// to the loader (AdoptIfDecoding) and deleted once the worker is done, so the worker never writes into
// freed memory; a record forgotten mid-decode is simply not uploaded.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvax::Assets {
struct IResource;
}
namespace Orvax::Graphics {
class Texture;
}

namespace Orvax {

class BackgroundTextureLoader {
public:
    enum EState : std::uint8_t { Running = 0, Decoded = 1, Ready = 2, Idle = 3 };

    static BackgroundTextureLoader& GetInstance();

    /// Queues a request at the back; an idle loader becomes ready. Main thread only.
    void PushRequest(Assets::IResource* record, std::string path);
    /// One step per frame: start a decode, or upload a finished one and finish its request.
    void Step();
    std::size_t GetQueueSize() const { return mQueue.size(); }
    EState GetState() const;

    /// The record is being destroyed or loses its payload: no request will deliver into it.
    void Forget(Assets::IResource* record);
    /// Requests made for a temporary record (a reload) now serve the registered one.
    void Retarget(Assets::IResource* from, Assets::IResource* to);
    /// True, and the loader deletes the texture later, if the worker is decoding into it now.
    bool AdoptIfDecoding(Graphics::Texture* texture);
    /// Whether the worker is decoding into this texture now (or has, and its upload is pending).
    bool IsDecoding(const Graphics::Texture* texture) const;

    /// Called when the last request of a batch is served (the level manager installs it).
    void SetOnBatchServed(std::function<void()> callback) { mOnBatchServed = std::move(callback); }

    ~BackgroundTextureLoader();

private:
    BackgroundTextureLoader();

    struct Request {
        Assets::IResource* record;
        std::string path;
    };
    // Shared with the worker, so a worker outliving the loader (at process exit) touches only this.
    struct Job {
        Graphics::Texture* texture = nullptr;
        std::string path;
        std::atomic<bool> decoded{false};
    };

    void StartCurrent();
    void Deliver();
    void FinishCurrent();

    std::deque<Request> mQueue;
    EState mState = Idle;
    std::size_t mCurrent = 0;  // index of the request being served; pushes only append behind it
    std::shared_ptr<Job> mJob;
    std::function<void()> mOnBatchServed;
    bool mJobOrphaned = false;  // the job's texture was destroyed by its owner while decoding
};

}  // namespace Orvax
