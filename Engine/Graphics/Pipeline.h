#pragma once
// The renderer. Once per frame it clears, updates every camera, lets each visible space's renderables submit
// their draws, runs the draws ordered by depth, program, texture and component, and draws the debug lines.
// Its first GetInstance brings up the window, the GL context and the built-in shaders. Main thread only.
#include <map>
#include <memory>
#include <vector>

#include <GL/glew.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Graphics/Color.h"
#include "Graphics/DebugLines.h"
#include "Graphics/DrawBatches.h"
#include "Graphics/LayerRecord.h"
#include "Graphics/SpriteBatch.h"

namespace Orvax {
class Component;
class Space;
}  // namespace Orvax

namespace Orvax::Graphics {

class Camera;
class Model;
class RenderComp;
class ShaderProgram;
class Texture;

class Pipeline {
public:
    static Pipeline& GetInstance();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    /// Appends the camera; it becomes its space's layer camera.
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    /// Appends the component to its owner's space's layer (nothing when the owner has no space).
    void AddRenderable(RenderComp* component);
    void RemoveRenderable(RenderComp* component);
    /// Forgets every layer record; a cleared level or a stopped game leaves no renderable behind.
    void ClearLayers();
    /// ClearLayers on the pipeline if one has been built (clearing a level must not open a window).
    static void ForgetLayers();
    /// Drops the layer record of a space that is going away, on the pipeline if one has been built.
    static void ForgetLayer(Space* space);
    /// Takes a renderable that is being deleted out of every layer that lists it, on the pipeline if one
    /// has been built: it may never have had its Destroy, or its object may have changed space since.
    static void ForgetRenderable(RenderComp* component);
    /// The pipeline if it has been built, else none.
    static Pipeline* Existing();

    /// Queues one draw for this frame. Called by renderables from Render.
    void SubmitDraw(float depth, ShaderProgram* program, Texture* texture, Component* component, DrawCallback callback);
    /// Queues one plain sprite: `model` drawn by `program` with `texture` bound, placed by `modelMatrix`, its
    /// texture coordinates moved by `textureTransform` (none: unmoved; it must live until the frame is drawn).
    /// Consecutive ones under the sprite program and the unit quad go out as one draw of streamed quads.
    void SubmitSprite(float depth, ShaderProgram* program, Texture* texture, Component* component, const Model* model,
                      const glm::mat4& modelMatrix, const glm::mat4* textureTransform = nullptr);
    /// Draws one frame into the framebuffer (0 = the window).
    void Render(GLuint framebuffer);

    /// Maps the cursor to Input::mousePosition / mousePositionScreen through the main camera.
    void UpdateMouse();
    /// The same for a given cursor position in window pixels.
    void UpdateMouse(const glm::vec2& cursor);

    void DrawLine(const glm::vec2& a, const glm::vec2& b, const Color& color);
    void DrawLine(float x1, float y1, float x2, float y2, const Color& color);
    void DrawRect(const glm::vec2& center, const glm::vec2& size, const Color& color);
    void DrawOrientedRect(const glm::vec2& center, const glm::vec2& size, float angle, const Color& color);
    void DrawCircle(const glm::vec2& center, float radius, const Color& color);
    /// Draws the current line batch with the main camera (nothing without one or when empty).
    void DrawLineData();
    void RenderLineData(bool clear);

    Camera* GetMainCamera() const { return mMainCamera; }
    const std::vector<Camera*>& GetCameras() const { return mCameras; }
    const std::map<Space*, LayerRecord>& GetLayers() const { return mLayers; }
    LayerRecord* FindLayer(Space* space);
    ShaderProgram* GetLineProgram() const { return mLineProgram; }
    ShaderProgram* GetSpriteProgram() const { return mSpriteProgram; }
    Model* GetQuadModel() const { return mQuadModel; }
    DebugLines& GetDebugLines() { return *mLines; }
    /// The batched sprite runs of the last frame (their draw calls and sprite counts).
    const SpriteBatch* GetSpriteBatch() const { return mSpriteBatch.get(); }

    /// Screen-space rectangle (x, y, width, height) of the game view the cursor is mapped through: the whole
    /// window, following its size, until host code (an editor) sets one.
    glm::vec4 GetViewport() const;
    void SetViewport(const glm::vec4& viewport);
    /// Back to the whole window.
    void FollowWindowViewport() { mViewportFollowsWindow = true; }
    bool IsMouseOutside() const { return mMouseOutside; }

private:
    Pipeline();
    ~Pipeline();
    void LoadBuiltInShaders();
    LayerRecord& LayerOf(Space* space);
    void CollectDraws();
    void RunDraws();
    /// Whether the draw goes out with the sprite batch (a plain sprite of the sprite program and unit quad).
    bool Batches(const DrawBatches::Draw& draw) const;
    /// Streams every batched sprite of the frame, in running order, before the first run is drawn.
    void WriteBatchedSprites(const std::vector<std::uint32_t>& order);
    /// A sprite the batch cannot take (another program or model, no batch program), drawn on its own.
    void DrawSpriteAlone(ShaderProgram* program, const SpriteDraw& sprite);
    void FlushSprites();
    /// Depth for the draws that may need it (callbacks, lone sprites, lines): the buffer is cleared the
    /// first time in a frame. Batched sprites run in depth order and need none.
    void UseDepth(bool on);

    std::unique_ptr<DebugLines> mLines;
    std::map<Space*, LayerRecord> mLayers;
    std::vector<Camera*> mCameras;
    ShaderProgram* mLineProgram = nullptr;
    ShaderProgram* mSpriteProgram = nullptr;
    Model* mQuadModel = nullptr;
    std::unique_ptr<SpriteBatch> mSpriteBatch;
    Camera* mMainCamera = nullptr;
    glm::vec4 mViewport{0.0f, 0.0f, 1920.0f, 1080.0f};
    // A fixed rectangle would map the cursor wrongly in any window of another size.
    bool mViewportFollowsWindow = true;
    bool mMouseOutside = true;
    DrawBatches mDraws;
    // The run being executed: sprites queued into the batch belong to it.
    const ShaderProgram* mRunProgram = nullptr;
    bool mDepthCleared = false;
};

}  // namespace Orvax::Graphics
