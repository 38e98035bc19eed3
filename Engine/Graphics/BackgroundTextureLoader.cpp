#include "Graphics/BackgroundTextureLoader.h"

#include <system_error>
#include <thread>

#include "Assets/IResource.h"
#include "Assets/ResourceManager.h"
#include "Graphics/Texture.h"

namespace Orvax {

// The resource manager tells the loader when a record's payload goes away or moves.
BackgroundTextureLoader::BackgroundTextureLoader()
{
    ResourceManager::GetInstance().SetRecordWatcher(
        {[](Assets::IResource* record) { GetInstance().Forget(record); },
         [](Assets::IResource* from, Assets::IResource* to) { GetInstance().Retarget(from, to); }});
}

BackgroundTextureLoader& BackgroundTextureLoader::GetInstance()
{
    static BackgroundTextureLoader instance;
    return instance;
}

// At process exit a worker may still be decoding, and the GL context may already be gone: an orphaned
// texture is left to the process rather than deleted here.
BackgroundTextureLoader::~BackgroundTextureLoader() = default;

BackgroundTextureLoader::EState BackgroundTextureLoader::GetState() const
{
    if (mState == Running && mJob && mJob->decoded.load(std::memory_order_acquire))
        return Decoded;
    return mState;
}

void BackgroundTextureLoader::PushRequest(Assets::IResource* record, std::string path)
{
    mQueue.push_back({record, std::move(path)});
    if (mState == Idle)
        mState = Ready;
}

void BackgroundTextureLoader::Step()
{
    switch (GetState()) {
        case Running:
            break;
        case Decoded:
            Deliver();
            break;
        case Ready:
            StartCurrent();
            break;
        case Idle:
            if (!mQueue.empty())
                mState = Ready;
            break;
    }
}

void BackgroundTextureLoader::StartCurrent()
{
    mState = Running;
    mCurrent = mQueue.size() - 1;
    const Request& request = mQueue[mCurrent];
    Graphics::Texture* texture =
        request.record != nullptr ? static_cast<Graphics::Texture*>(request.record->mData) : nullptr;
    if (texture == nullptr) {  // the marker, or a request whose record was forgotten
        FinishCurrent();
        return;
    }
    mJob = std::make_shared<Job>();
    mJob->texture = texture;
    mJob->path = request.path;
    mJobOrphaned = false;
    auto decode = [](std::shared_ptr<Job> job) {
        // Whatever the file does to the decoder, the request ends, so the loading screen does too.
        try {
            job->texture->LoadFromFile(job->path.c_str());
        } catch (...) {}
        job->decoded.store(true, std::memory_order_release);
    };
    try {
        std::thread(decode, mJob).detach();
    } catch (const std::system_error&) {
        decode(mJob);  // no thread to be had: decode here rather than not at all
    }
}

void BackgroundTextureLoader::Deliver()
{
    if (mJobOrphaned)
        delete mJob->texture;
    else if (mQueue[mCurrent].record != nullptr)
        mJob->texture->UploadToGPU();
    mJob.reset();
    mJobOrphaned = false;
    FinishCurrent();
}

void BackgroundTextureLoader::FinishCurrent()
{
    mQueue.erase(mQueue.begin() + static_cast<std::ptrdiff_t>(mCurrent));
    if (!mQueue.empty()) {
        mState = Ready;
        return;
    }
    mQueue = {};
    mState = Idle;
    if (mOnBatchServed)
        mOnBatchServed();
}

void BackgroundTextureLoader::Forget(Assets::IResource* record)
{
    if (record == nullptr)
        return;
    for (Request& request : mQueue)
        if (request.record == record)
            request.record = nullptr;
}

void BackgroundTextureLoader::Retarget(Assets::IResource* from, Assets::IResource* to)
{
    if (from == nullptr)
        return;
    for (Request& request : mQueue)
        if (request.record == from)
            request.record = to;
}

bool BackgroundTextureLoader::IsDecoding(const Graphics::Texture* texture) const
{
    return texture != nullptr && mJob && mJob->texture == texture && !mJobOrphaned;
}

bool BackgroundTextureLoader::AdoptIfDecoding(Graphics::Texture* texture)
{
    if (!IsDecoding(texture))
        return false;
    mJobOrphaned = true;
    return true;
}

}  // namespace Orvax
