#pragma once
// A sprite that swaps its texture through a list of separate images, one every 0.1 s of scaled time.
#include <cstdint>
#include <string>
#include <vector>

#include "Graphics/Components/RenderComp.h"

namespace Orvax::Graphics {

struct FlipBook : public RenderComp {
    struct Frame {
        std::string path;
        /// The frame's texture record (none when the path yields nothing); its payload is what is drawn.
        Assets::TResource<Texture>* texture = nullptr;
    };

    explicit FlipBook(const char* textureName = kDefaultTexture);
    void Tick(float dt) override;
    ~FlipBook() override;
    /// "mAnimSpeed", "mbAnimLoop", "mbAnimPlaying", and "Textures" when there are frames.
    void SerializeComponent(nlohmann::json& out) const override;
    /// The first three keys are required; "Textures" paths are appended as frames.
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    /// Appends a frame for the project resource `path`.
    void AddFrame(const std::string& path);
    void RemoveLastFrame();
    /// Index 0, accumulator 0 and the first frame's texture (when there are frames).
    void Rewind();

    std::uint32_t mIndex = 0;
    float mAccumulator = 0.0f;
    float mAnimSpeed = 1.0f;
    bool mbAnimLoop = true;
    bool mbAnimPlaying = true;
    bool mbLooped = false;
    std::vector<Frame> mFrames;

private:
    void ShowFrame(std::uint32_t index);
};

}  // namespace Orvax::Graphics
