// Shaders, programs, textures and models against a real GL context, pixels read back.
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Core/Foundation/ConsoleD.h"
#include "Graphics/Model.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/Texture.h"
#include "Support/TempFolder.h"
#include "Support/TestGLContext.h"

using namespace Orvax::Graphics;

namespace {

// Gives each test a GL context and a scratch folder of its own, so no GL object or file carries
// over from one test to the next.
class GraphicsResources : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no GL call is made without a
    // context.
    void SetUp() override { ASSERT_TRUE(context.Ok()) << "no GL 3.3 context (run under xvfb-run)"; }

    std::string Write(const std::string& name, const std::string& text) { return folder.Write(name, text); }

    // Both texts must occur in the same log line, which ties a message to the file it is about.
    // With b left out, a alone decides.
    static bool LogMentions(const std::string& a, const std::string& b = {})
    {
        for (const std::string& line : Orvax::Console::ConsoleD::GetInstance().GetLog())
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos)
                return true;
        return false;
    }

    OrvaxTest::GLContext context;
    OrvaxTest::TempFolder folder{"graphics"};
    // Refers into folder, so it must stay declared after it: members are initialised in
    // declaration order.
    const std::filesystem::path& dir = folder.Path();
};

}  // namespace

TEST_F(GraphicsResources, EngineProgramsLinkWithTheirStages)
{
    for (const char* name :
         {"Content\\Shaders\\Line.shader", "Content\\Shaders\\TextureMap.shader", "Content\\Shaders\\Particle.shader",
          "Content\\Shaders\\Font.shader", "Content\\Shaders\\SpriteBatch.shader"}) {
        // LoadFromFile hands over ownership, and the program is deleted at the end of each round
        // while the context still exists.
        std::unique_ptr<ShaderProgram> program(ShaderProgram::LoadFromFile(name));
        ASSERT_NE(program, nullptr) << name;
        EXPECT_TRUE(program->IsLinked()) << name;
        ASSERT_NE(program->GetShader(Shader::vertex), nullptr);
        EXPECT_EQ(program->GetShader(Shader::fragment)->GetType(), Shader::fragment);
    }
}

TEST_F(GraphicsResources, StageKindFollowsTheExtensionNotTheKey)
{
    Write("a.frag", "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    // Both keys name the same .frag file. If the key chose the stage, the vertex slot would be
    // filled.
    const std::string path = Write("swap.shader", R"({"Vertex Shader": "a.frag", "Fragment Shader": "a.frag"})");
    std::unique_ptr<ShaderProgram> program(ShaderProgram::LoadFromFile(path.c_str()));
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->GetShader(Shader::vertex), nullptr);
    ASSERT_NE(program->GetShader(Shader::fragment), nullptr);
    // The relative name in the description is resolved against the folder of the .shader file, not
    // the working directory.
    EXPECT_EQ(program->GetShader(Shader::fragment)->GetPath(), (dir / "a.frag").string());
}

TEST_F(GraphicsResources, MalformedShaderFilesYieldNoProgram)
{
    // The bodies fail at different depths: a value of the wrong type for either key, a missing
    // key, an array where an object is expected, and text that is not JSON.
    const char* bodies[] = {
        R"({"Vertex Shader": "x.vert", "Fragment Shader": 7})",
        R"({"Vertex Shader": 3, "Fragment Shader": "x.frag"})",
        R"({"Vertex Shader": "x.vert"})",
        R"(["x.vert", "x.frag"])",
        "{ not json",
    };
    int i = 0;
    for (const char* body : bodies) {
        // Numbering gives each body its own file, bad0 to bad4, so a log line naming the path can
        // only be about that body.
        const std::string path = Write("bad" + std::to_string(i++) + ".shader", body);
        EXPECT_EQ(ShaderProgram::LoadFromFile(path.c_str()), nullptr) << body;
        EXPECT_TRUE(LogMentions(path)) << body;
    }
    EXPECT_EQ(ShaderProgram::LoadFromFile((dir / "missing.shader").string().c_str()), nullptr);
}

TEST_F(GraphicsResources, BrokenStagesLeaveAnUnlinkedProgram)
{
    Write("broken.vert", "#version 330 core\nvoid main() { this is not glsl }\n");
    // The description itself is well formed, so a program object is made here, unlike for the
    // malformed ones. One stage exists but does not compile, and the other has no file.
    const std::string path =
        Write("broken.shader", R"({"Vertex Shader": "broken.vert", "Fragment Shader": "missing.frag"})");
    std::unique_ptr<ShaderProgram> program(ShaderProgram::LoadFromFile(path.c_str()));
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->GetShader(Shader::vertex)->IsCompiled());
    EXPECT_FALSE(program->GetShader(Shader::fragment)->IsCompiled());
    EXPECT_FALSE(program->IsLinked());
    EXPECT_TRUE(LogMentions((dir / "broken.vert").string(), "did not compile"));
    EXPECT_TRUE(LogMentions((dir / "missing.frag").string()));
    EXPECT_TRUE(LogMentions(path, "did not link"));
    // Passing no shader must not disturb the program or crash.
    program->SetShader(nullptr, true);  // ignored
    EXPECT_FALSE(program->IsLinked());
}

TEST_F(GraphicsResources, UndecodableImagesGiveATextureWithoutPixels)
{
    OrvaxTest::WriteTwoColourPng((dir / "good.png").string(), 4, 4, 0xFF0000FFu, 0x0000FFFFu);
    std::ifstream good(dir / "good.png", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    const std::string truncated = Write("truncated.png", bytes.substr(0, bytes.size() / 2));
    const std::string notPng = Write("text.png", "this is a text file");
    for (const std::string& path : {truncated, notPng, (dir / "missing.png").string()}) {
        Texture texture;
        EXPECT_FALSE(texture.LoadFromFile(path.c_str())) << path;
        EXPECT_FALSE(texture.HasPixels());
        // The product is zero if either side is, so the check does not depend on which of them a
        // failed load resets.
        EXPECT_EQ(texture.GetWidth() * texture.GetHeight(), 0u);
        // The GL name exists even though loading failed, so binding such a texture stays possible.
        EXPECT_NE(texture.GetGLHandle(), 0u);
        texture.UploadToGPU();  // nothing to upload, no crash
        EXPECT_TRUE(LogMentions(path)) << path;
    }
}

TEST_F(GraphicsResources, DecodedPixelsKeepFileRowOrder)
{
    OrvaxTest::WriteTwoColourPng((dir / "two.png").string(), 4, 2, 0xFF0000FFu, 0x0000FFFFu);
    Texture texture((dir / "two.png").string().c_str());
    ASSERT_EQ(texture.GetWidth(), 4u);
    // One row is 4 pixels of 4 bytes, so rows lie 16 bytes apart with no padding between them.
    EXPECT_EQ(texture.GetPixels(0, 1) - texture.GetPixels(0, 0), 16);
    EXPECT_EQ(texture.GetPixels(0, 0)[0], 255);  // first file row: red
    EXPECT_EQ(texture.GetPixels(0, 1)[2], 255);  // second row: blue
    EXPECT_EQ(texture.GetGLHandle(), 0u);        // decoding alone creates no GL texture
}

TEST_F(GraphicsResources, UnitQuadShowsImagesUpright)
{
    OrvaxTest::WriteTwoColourPng((dir / "upright.png").string(), 8, 8, 0xFF0000FFu, 0x0000FFFFu);
    Texture texture;
    ASSERT_TRUE(texture.LoadFromFile((dir / "upright.png").string().c_str()));
    texture.UploadToGPU();
    std::unique_ptr<Model> quad(Model::CreateUnitQuad());
    std::unique_ptr<ShaderProgram> program(ShaderProgram::LoadFromFile("Content\\Shaders\\TextureMap.shader"));
    ASSERT_TRUE(program && program->IsLinked());

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program->Bind();
    // The quad reaches from -0.5 to 0.5, so a scale of 2 stretches it over the whole clip space of
    // -1 to 1 and the image fills the window. The program has to be bound before its uniforms are
    // set.
    program->SetShaderUniform("mtxViewProj", glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)));
    program->SetShaderUniform("mtxModel", glm::mat4(1.0f));
    program->SetShaderUniform("mtxTexture", glm::mat4(1.0f));
    program->SetShaderUniform("ts_diffuse", 0);
    texture.Bind();
    quad->Draw();

    // Rows are counted from the top here: 8 falls in the upper half, where the red first rows of
    // the file belong, and 56 in the lower, blue one.
    const auto top = context.PixelAt(32, 8);
    const auto bottom = context.PixelAt(32, 56);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[2], 255);
}

TEST_F(GraphicsResources, EmptyModelDrawsNothing)
{
    Model model;
    // Upload and both ways of drawing run with no vertices at all, and none of them may raise a GL
    // error.
    model.UploadToGPU();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    model.Draw();
    model.DrawInstanced(3);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(context.PixelAt(32, 32)[0], 0);
}

TEST_F(GraphicsResources, MipmapsAreBuiltOnlyForAFilterThatSamplesThem)
{
    // Asks GL for the width of mipmap level 1, which is 0 while that level does not exist. The
    // query reads the bound texture, hence the Bind first.
    auto levelOneWidth = [](const Texture& texture) {
        texture.Bind();
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
        return width;
    };
    Texture texture(4, 4, std::vector<unsigned char>(4 * 4 * 4, 200));
    EXPECT_EQ(levelOneWidth(texture), 0) << "linear filtering reads level 0 alone";
    texture.SetFilters(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    // Changing the filter is enough to build the levels. Level 1 halves the width of 4 to 2.
    EXPECT_EQ(levelOneWidth(texture), 2);
    texture.UploadToGPU();  // a reload keeps the levels the filter samples
    EXPECT_EQ(levelOneWidth(texture), 2);
}
