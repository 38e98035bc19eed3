/*
 * Keeps a layer of renderables per space and turns them into a frame. Render updates the cameras,
 * takes the main camera from the game mode, lets CollectDraws fill mDraws through the Submit
 * methods, and RunDraws executes them in sorted order, gathering neighbouring plain sprites into
 * batches. mMainCamera is valid from that choice on, and mDepthCleared makes the depth clear
 * happen at most once a frame. Cameras hold pointers into mLayers, so a record is detached from
 * them before it is erased. Without a GL context mLines stays null and drawing does nothing.
 */
#include "Graphics/Pipeline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Assets/IResource.h"
#include "Assets/ResourceManager.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Core/Space.h"
#include "Graphics/CoreGraphics.h"
#include "Graphics/Model.h"
// The pipeline drives the cameras and sprites registered with it: these two includes climb on purpose.
#include "Graphics/Components/Camera.h"
#include "Graphics/Components/RenderComp.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/Texture.h"
#include "Platform/Input.h"
#include "Platform/Window.h"

namespace Orvax::Graphics {

namespace {

// Fetched and kept for the whole run: level changes never collect or reload them.
constexpr const char* kBuiltInShaders[] = {"Shaders\\VertexTransform.vert", "Shaders\\Line.frag",
                                           "Shaders\\TextureMap.frag", "Shaders\\Line.shader",
                                           "Shaders\\TextureMap.shader"};
constexpr const char* kLineProgram = "Shaders\\Line.shader";
constexpr const char* kSpriteProgram = "Shaders\\TextureMap.shader";
constexpr const char* kSpriteBatchProgram = "Shaders\\SpriteBatch.shader";
constexpr const char* kDefaultTexture = "Textures\\Default.png";
constexpr const char* kQuadModel = "quad.model";

// The cast is unchecked, so T must be the type the resource was registered with. A missing record
// gives null.
template <typename T>
T* EnginePayload(const char* name)
{
    auto* record = static_cast<Assets::TResource<T>*>(ResourceManager::GetInstance().GetEngineResource(name));
    return record ? record->Get() : nullptr;
}

// Persistence is keyed by the full path, so the engine path is put in front of the name.
void KeepForever(const char* name)
{
    ResourceManager& resources = ResourceManager::GetInstance();
    resources.AddAssetPersistence((std::string(resources.GetEnginePath()) + name).c_str());
}

// Set only while the pipeline lives. The static Forget methods test it instead of calling
// GetInstance, which would build the pipeline.
Pipeline* gBuilt = nullptr;

Space* SpaceOf(Component* component)
{
    GameObject* owner = component->GetParent();
    return owner ? owner->GetSpace() : nullptr;
}

}  // namespace

Pipeline& Pipeline::GetInstance()
{
    static Pipeline instance;
    return instance;
}

Pipeline* Pipeline::Existing() { return gBuilt; }

void Pipeline::ForgetLayers()
{
    if (gBuilt != nullptr)
        gBuilt->ClearLayers();
}

void Pipeline::ForgetLayer(Space* space)
{
    if (gBuilt == nullptr)
        return;
    const auto found = gBuilt->mLayers.find(space);
    if (found == gBuilt->mLayers.end())
        return;
    // Cameras point straight at the record inside the map, so they must let go before the erase
    // frees it.
    for (Camera* camera : gBuilt->mCameras)
        if (camera->GetLayer() == &found->second)
            camera->SetLayer(nullptr);
    gBuilt->mLayers.erase(found);
}

// Compares addresses only and never dereferences the component, so it works during its
// destruction. It also removes duplicates, unlike RemoveRenderable, which takes out the first
// match in the owner's current space.
void Pipeline::ForgetRenderable(RenderComp* component)
{
    if (gBuilt == nullptr)
        return;
    for (auto& [space, layer] : gBuilt->mLayers)
        std::erase(layer.renderables, component);
}

Pipeline::Pipeline()
{
    // Set before the window opens, so Existing returns the pipeline even when there is no context.
    gBuilt = this;
    // A failed window or context leaves the programs null: the engine keeps running and draws nothing.
    if (!OpenWindowWithContext())
        return;
    LoadBuiltInShaders();
    mLineProgram = EnginePayload<ShaderProgram>(kLineProgram);
    mSpriteProgram = EnginePayload<ShaderProgram>(kSpriteProgram);
    mQuadModel = EnginePayload<Model>(kQuadModel);
    mSpriteBatch = std::make_unique<SpriteBatch>(EnginePayload<ShaderProgram>(kSpriteBatchProgram), mQuadModel);
    for (const char* name : {kSpriteBatchProgram, kDefaultTexture, kQuadModel})
        KeepForever(name);
    // Created last and only with a context: a null mLines is what Render and the line methods test
    // for.
    mLines = std::make_unique<DebugLines>();
}

Pipeline::~Pipeline() { gBuilt = nullptr; }

void Pipeline::LoadBuiltInShaders()
{
    for (const char* name : kBuiltInShaders) {
        ResourceManager::GetInstance().GetEngineResource(name);
        KeepForever(name);
    }
}

LayerRecord* Pipeline::FindLayer(Space* space)
{
    const auto found = mLayers.find(space);
    return found == mLayers.end() ? nullptr : &found->second;
}

// Creates the record on first use. Map nodes do not move when others are inserted, so the
// addresses handed to cameras stay valid until the record is erased.
LayerRecord& Pipeline::LayerOf(Space* space)
{
    LayerRecord& layer = mLayers[space];
    layer.space = space;
    return layer;
}

void Pipeline::AddCamera(Camera* camera)
{
    // A camera whose owner has no space is still listed and updated each frame, but gets no layer.
    mCameras.push_back(camera);
    if (Space* space = SpaceOf(camera)) {
        LayerRecord& layer = LayerOf(space);
        layer.camera = camera;
        camera->SetLayer(&layer);
    }
}

void Pipeline::RemoveCamera(Camera* camera)
{
    const auto found = std::find(mCameras.begin(), mCameras.end(), camera);
    if (found != mCameras.end())
        mCameras.erase(found);
    if (mMainCamera == camera)
        mMainCamera = nullptr;
    // The layer must not keep pointing at a camera that is going away.
    for (auto& [space, layer] : mLayers)
        if (layer.camera == camera)
            layer.camera = nullptr;
}

void Pipeline::AddRenderable(RenderComp* component)
{
    if (Space* space = SpaceOf(component))
        LayerOf(space).renderables.push_back(component);
}

void Pipeline::RemoveRenderable(RenderComp* component)
{
    Space* space = SpaceOf(component);
    LayerRecord* layer = space ? FindLayer(space) : nullptr;
    if (layer == nullptr)
        return;
    auto& list = layer->renderables;
    const auto found = std::find(list.begin(), list.end(), component);
    if (found != list.end())
        list.erase(found);
}

void Pipeline::ClearLayers()
{
    for (Camera* camera : mCameras)
        camera->SetLayer(nullptr);
    mLayers.clear();
}

void Pipeline::SubmitDraw(float depth, ShaderProgram* program, Texture* texture, Component* component,
                          DrawCallback callback)
{
    mDraws.Submit(depth, program, texture, component, callback);
}

void Pipeline::SubmitSprite(float depth, ShaderProgram* program, Texture* texture, Component* component,
                            const Model* model, const glm::mat4& modelMatrix, const glm::mat4* textureTransform)
{
    mDraws.SubmitSprite(depth, program, texture, component, model, modelMatrix, textureTransform);
}

void Pipeline::Render(GLuint framebuffer)
{
    if (!mLines)
        return;  // no GL context
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Cameras update with no main camera set, so UpdateMouse and DrawLineData do nothing if called
    // from there.
    mMainCamera = nullptr;
    const glm::vec2 size = Platform::Window::Window::GetInstance().GetDimensions();
    CoreGraphics& graphics = CoreGraphics::GetInstance();
    graphics.SetViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    graphics.ClearColorBuffer();
    mDepthCleared = false;
    for (Camera* camera : mCameras)
        camera->Update();
    mMainCamera = GameMode::GetInstance().GetCamera();
    if (mMainCamera != nullptr) {
        CollectDraws();
        glPolygonMode(GL_FRONT_AND_BACK, Camera::mMode);
        RunDraws();
        UpdateMouse();
        // Depth is switched on only when there are lines, so a frame of batched sprites alone
        // never pays for a depth clear.
        if (mLines->GetLineCount() > 0)
            UseDepth(true);
        RenderLineData(true);
    }
    // Whatever draws after the frame finds the fixed device state.
    graphics.SetDepthTestEnabled(true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Pipeline::CollectDraws()
{
    // Most renderables submit one draw.
    std::size_t renderables = 0;
    for (const auto& [space, layer] : mLayers)
        renderables += layer.renderables.size();
    mDraws.Reserve(renderables);
    for (auto& [space, layer] : mLayers) {
        if (space == nullptr || !space->GetVisible())
            continue;
        // By index: a renderable may register another one while it renders.
        for (std::size_t i = 0; i < layer.renderables.size(); ++i)
            layer.renderables[i]->Render();
    }
}

// Runs the sorted draws, changing GL state only where neighbours differ. Batched sprites are
// merely counted as they come up and go out together when the run ends. Render calls this only
// with a main camera.
void Pipeline::RunDraws()
{
    const glm::mat4& viewProjection = mMainCamera->GetViewMtx();
    const std::vector<std::uint32_t>& order = mDraws.RunningOrder();
    const std::vector<DrawBatches::Draw>& draws = mDraws.Draws();
    // Sprite data is written in the same order in which the loop below queues it. Both passes must
    // therefore agree on Batches for each draw, or a run would pick up another sprite's data.
    WriteBatchedSprites(order);
    const DrawBatches::Draw* previous = nullptr;
    for (const std::uint32_t index : order) {
        const DrawBatches::Draw& draw = draws[index];
        // Each flag implies the next, so a change of depth also counts as a new program and a new
        // texture. Three batched sprites at one depth with textures A, A, B make runs of 2 and 1;
        // had the second a different depth, there would be three runs of 1.
        const bool newDepth = previous == nullptr || draw.depth != previous->depth;
        const bool newProgram = newDepth || draw.program != previous->program;
        const bool newTexture = newProgram || draw.texture != previous->texture;
        const bool sprite = draw.sprite != DrawBatches::kNoSprite;
        const bool batched = Batches(draw);
        // A new texture or a draw of its own sends the queued sprites first, so they keep their place in the order.
        if (newTexture || !batched)
            FlushSprites();
        previous = &draw;
        if (draw.program == nullptr || (!sprite && draw.callback == nullptr))
            continue;
        if (newProgram) {
            draw.program->Bind();
            draw.program->SetShaderUniform("mtxViewProj", viewProjection);
            // The sampler reads texture unit 0.
            draw.program->SetShaderUniform("ts_diffuse", 0);
            // Changed only after the flush above, which still needs the program of the run it
            // closes.
            mRunProgram = draw.program;
        }
        if (newTexture)
            glBindTexture(GL_TEXTURE_2D, draw.texture ? draw.texture->GetGLHandle() : 0);
        // Queue takes no data: the sprite's quad was already written before the loop.
        if (batched) {
            mSpriteBatch->Queue();
            continue;
        }
        UseDepth(true);
        if (sprite)
            DrawSpriteAlone(draw.program, mDraws.SpriteOf(draw));
        else
            draw.callback(draw.component);
    }
    // The last run has no following draw to flush it.
    FlushSprites();
    mRunProgram = nullptr;
    mDraws.Clear();
}

// The sprite test comes first because SpriteOf needs a valid sprite index. The null test matters
// when the sprite program failed to load: two null programs would otherwise compare equal.
bool Pipeline::Batches(const DrawBatches::Draw& draw) const
{
    return draw.sprite != DrawBatches::kNoSprite && draw.program != nullptr && draw.program == mSpriteProgram &&
           mDraws.SpriteOf(draw).model == mQuadModel && mSpriteBatch && mSpriteBatch->Usable();
}

void Pipeline::WriteBatchedSprites(const std::vector<std::uint32_t>& order)
{
    if (!mSpriteBatch)
        return;
    mSpriteBatch->ResetCounters();
    const std::vector<DrawBatches::Draw>& draws = mDraws.Draws();
    // Map needs the number of sprites before the first write. Counting may use submission order,
    // but the writes below must follow the running order.
    const auto count = static_cast<std::size_t>(
        std::count_if(draws.begin(), draws.end(), [this](const DrawBatches::Draw& d) { return Batches(d); }));
    mSpriteBatch->Map(count);
    if (count == 0)
        return;
    for (const std::uint32_t index : order)
        if (Batches(draws[index])) {
            const SpriteDraw& sprite = mDraws.SpriteOf(draws[index]);
            mSpriteBatch->Write(sprite.transform, sprite.textureTransform);
        }
    mSpriteBatch->Unmap();
}

void Pipeline::DrawSpriteAlone(ShaderProgram* program, const SpriteDraw& sprite)
{
    // Blending is set here, as a lone sprite does not go through the batch. A source alpha of 0.25
    // mixes a quarter of the sprite with three quarters of what is behind it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program->SetShaderUniform("mtxTexture", sprite.textureTransform ? *sprite.textureTransform : glm::mat4(1.0f));
    program->SetShaderUniform("mtxModel", sprite.transform);
    sprite.model->Draw();
}

// Returns before touching the depth state when nothing is queued, so it can be called ahead of any
// draw.
void Pipeline::FlushSprites()
{
    if (!mSpriteBatch || mSpriteBatch->Pending() == 0)
        return;
    UseDepth(false);
    mSpriteBatch->Flush(mMainCamera->GetViewMtx(), mRunProgram);
}

// Clears on the first switch to on in a frame. Later calls keep the stored depths, so lone draws
// still test against each other after a batch has turned depth off between them.
void Pipeline::UseDepth(bool on)
{
    CoreGraphics& graphics = CoreGraphics::GetInstance();
    if (on && !mDepthCleared) {
        graphics.ClearDepthBuffer();
        mDepthCleared = true;
    }
    graphics.SetDepthTestEnabled(on);
}

void Pipeline::UpdateMouse() { UpdateMouse(Platform::Input::CursorInWindow()); }

glm::vec4 Pipeline::GetViewport() const
{
    if (!mViewportFollowsWindow)
        return mViewport;
    const glm::vec2 size = Platform::Window::Window::GetInstance().GetDimensions();
    return {0.0f, 0.0f, size.x, size.y};
}

// The fixed rectangle stays in force through window resizes until FollowWindowViewport is called.
void Pipeline::SetViewport(const glm::vec4& viewport)
{
    mViewport = viewport;
    mViewportFollowsWindow = false;
    Platform::Input::SetViewport(viewport);
}

// Without a main camera, or when it has no owner, the mouse state keeps its last values.
void Pipeline::UpdateMouse(const glm::vec2& cursor)
{
    if (mMainCamera == nullptr || mMainCamera->GetParent() == nullptr)
        return;
    const glm::vec3 owner = mMainCamera->GetParent()->GetPosition();
    // Passed on at every update, since the rectangle changes with the window's size while it
    // follows it.
    Platform::Input::SetViewport(GetViewport());
    mMouseOutside = !Platform::Input::MapCursor(cursor, {{owner.x, owner.y}, mMainCamera->GetViewRectangle()});
}

void Pipeline::DrawLine(const glm::vec2& a, const glm::vec2& b, const Color& color)
{
    if (mLines)
        mLines->DrawLine(a, b, color);
}

void Pipeline::DrawLine(float x1, float y1, float x2, float y2, const Color& color)
{
    DrawLine({x1, y1}, {x2, y2}, color);
}

void Pipeline::DrawRect(const glm::vec2& center, const glm::vec2& size, const Color& color)
{
    if (mLines)
        mLines->DrawRect(center, size, color);
}

void Pipeline::DrawOrientedRect(const glm::vec2& center, const glm::vec2& size, float angle, const Color& color)
{
    if (mLines)
        mLines->DrawOrientedRect(center, size, angle, color);
}

void Pipeline::DrawCircle(const glm::vec2& center, float radius, const Color& color)
{
    if (mLines)
        mLines->DrawCircle(center, radius, color);
}

void Pipeline::DrawLineData()
{
    if (mLines && mMainCamera != nullptr)
        mLines->Draw(mLineProgram, mMainCamera->GetViewMtx());
}

// With clear false the lines stay in the batch, so the same ones can be drawn again, for instance
// into another framebuffer.
void Pipeline::RenderLineData(bool clear)
{
    DrawLineData();
    if (clear && mLines)
        mLines->Clear();
}

}  // namespace Orvax::Graphics
