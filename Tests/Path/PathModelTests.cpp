// The path vertex model drawn for real: polygon modes, instanced lines, the integer attribute, and which of
// its operations touch the GPU copy.
#include <string>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Path/PathModel.h"
#include "Support/PipelineFixture.h"

using namespace Orvax;
using Orvax::Path::PathModel;
using Orvax::Path::PathVertex;

namespace {

// Positions are clip coordinates; red shows the integer attribute (tag / 4), green the colour's green.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 2) in vec4 color;
layout(location = 3) in float tag;
out vec4 vColor;
void main() { gl_Position = vec4(position, 1.0); vColor = vec4(tag / 4.0, color.g, 0.0, 1.0); }
)";
const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The compile status is not read here. A shader that failed to compile makes the program's link
// fail, and SetUp asserts on that.
GLuint Compile(GLenum stage, const char* source)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Models are filled and uploaded by the test, drawn through DrawOnce with mProgram, and judged by
// reading pixels with At or LitNear. The vertex shader applies no matrix, so vertex positions and
// probe points share the same clip coordinates.
class PathModels : public OrvaxTest::PipelineTest {
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        mProgram = glCreateProgram();
        glAttachShader(mProgram, Compile(GL_VERTEX_SHADER, kVertexShader));
        glAttachShader(mProgram, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
        glLinkProgram(mProgram);
        GLint linked = 0;
        glGetProgramiv(mProgram, GL_LINK_STATUS, &linked);
        // A fatal failure in SetUp keeps googletest from running the test body, so nothing is
        // drawn with an unlinked program.
        ASSERT_TRUE(linked);
    }

    /// The square (-0.5, -0.5) .. (0.5, 0.5) as two triangles sharing the diagonal, shifted by x.
    static void AddSquare(PathModel& model, int tag, float x = 0.0f)
    {
        // The order matters to the probes: vertices 0 to 2 are the lower right triangle, 3 to 5
        // the upper left one, and the diagonal is both 2 to 0 and 3 to 4.
        const glm::vec2 corners[6] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                      {-0.5f, -0.5f}, {0.5f, 0.5f},  {-0.5f, 0.5f}};
        for (const glm::vec2& c : corners)
            model.AddVertex(PathVertex({c.x + x, c.y, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, tag));
    }

    // Every call starts from a black target with depth test and blending off, so a lit pixel can
    // only come from this draw and not from an earlier one.
    template <typename DrawCall>
    void DrawOnce(DrawCall&& draw)
    {
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(mProgram);
        draw();
        glFinish();
    }

    /// The pixel at clip position (x, y).
    std::array<std::uint8_t, 4> At(float x, float y) const
    {
        // Rows count from the top, hence 1 - y: clip (-1, 1) is pixel (0, 0) and y = -0.5 lies
        // three quarters of the way down. Keep x below 1 and y above -1, since the far borders map
        // one past the last pixel.
        return Pixel(static_cast<int>((x + 1.0f) / 2.0f * kWidth), static_cast<int>((1.0f - y) / 2.0f * kHeight));
    }
    /// Whether any pixel within two of the one at clip (x, y) is lit (lines are one pixel wide).
    bool LitNear(float x, float y) const
    {
        // Lit means green above zero, so the vertices drawn must have some green in their colour.
        // The probe should lie more than two pixels from the window's border.
        const int px = static_cast<int>((x + 1.0f) / 2.0f * kWidth), py = static_cast<int>((1.0f - y) / 2.0f * kHeight);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (Pixel(px + dx, py + dy)[1] > 0)
                    return true;
        return false;
    }

    GLuint mProgram = 0;
};

}  // namespace

TEST_F(PathModels, PolygonModeAndPrimitiveDecideWhatIsDrawn)
{
    enum class Call { Draw, Instanced };
    struct Case {
        const char* name;
        PathModel::EPrimitiveType primitive;
        PathModel::EDrawMode mode;
        Call call;
        bool filled;    // a point inside a triangle, off every edge
        bool diagonal;  // the shared side, an edge of both triangles
        bool bottom;    // the side from vertex 0 to vertex 1
    };
    // A filled square also covers its diagonal and bottom, so filled rows expect all three.
    // Polygon mode acts on polygons only, which is why both Lines rows expect the same picture.
    const Case cases[] = {
        {"default", PathModel::Triangles, PathModel::Fill, Call::Draw, true, true, true},
        {"line mode, instanced", PathModel::Triangles, PathModel::Line, Call::Instanced, false, true, true},
        {"point mode, instanced, is filled", PathModel::Triangles, PathModel::Point, Call::Instanced, true, true, true},
        {"lines, instanced", PathModel::Lines, PathModel::Fill, Call::Instanced, false, true, true},
        {"lines in line mode, instanced", PathModel::Lines, PathModel::Line, Call::Instanced, false, true, true},
    };
    for (const Case& c : cases) {
        PathModel model(c.primitive, c.mode);
        EXPECT_EQ(model.GetPrimitiveType(), c.primitive) << c.name;
        EXPECT_EQ(model.GetDrawMode(), c.mode) << c.name;
        AddSquare(model, 4);
        model.UploadToGPU();
        DrawOnce([&] { c.call == Call::Draw ? model.Draw() : model.DrawInstanced(1); });
        // The point is in the lower right triangle, well away from the diagonal y = x, so an
        // outline cannot light it.
        EXPECT_EQ(At(0.25f, -0.1f)[1] > 0, c.filled) << c.name;
        EXPECT_EQ(LitNear(0.2f, 0.2f), c.diagonal) << c.name;
        EXPECT_EQ(LitNear(0.0f, -0.5f), c.bottom) << c.name;
        // Lines pair the vertices (0 1) (2 3) (4 5): the right side, from vertex 1 to 2, is no line.
        if (c.primitive == PathModel::Lines) {
            EXPECT_FALSE(LitNear(0.5f, 0.0f)) << c.name;
        }
    }

    PathModel model;
    AddSquare(model, 4);
    model.UploadToGPU();
    model.SetDrawMode(PathModel::Line);
    EXPECT_EQ(model.GetDrawMode(), PathModel::Fill) << "the draw mode stays as constructed";
    DrawOnce([&] { model.DrawInstanced(0); });
    EXPECT_FALSE(LitNear(0.25f, -0.1f)) << "no instances, nothing drawn";
    // Three of the six uploaded vertices: the probes mirror each other across the centre, one in
    // each triangle.
    DrawOnce([&] { model.DrawVertices(3); });
    EXPECT_TRUE(LitNear(0.25f, -0.1f)) << "the first triangle";
    EXPECT_FALSE(LitNear(-0.25f, 0.1f)) << "not the second";
}

TEST_F(PathModels, TheIntegerAttributeArrivesAsAFloatBesideTheColour)
{
    PathModel model;
    const glm::vec2 corners[3] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
    for (const glm::vec2& c : corners)
        model.AddVertex(PathVertex({c.x, c.y, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.25f, 0.0f, 1.0f}, 2));
    model.UploadToGPU();
    DrawOnce([&] { model.Draw(); });
    // Tag 2 gives red 2 / 4 = 0.5, or 0x80, and green 0.25 gives 0x40. The vertex colour's own red
    // is 0, so the red seen here must come from the tag.
    OrvaxTest::ExpectColour(At(0.0f, -0.2f), 0x804000, "tag 2 and green 0.25");
}

TEST_F(PathModels, ClearAndTransformLeaveTheGpuCopyUntilTheNextUpload)
{
    PathModel model;
    AddSquare(model, 4);
    model.UploadToGPU();
    model.Clear();
    EXPECT_EQ(model.GetVertexCount(), 0u);
    DrawOnce([&] { model.Draw(); });
    EXPECT_FALSE(LitNear(0.25f, -0.1f)) << "a cleared model draws nothing";
    DrawOnce([&] { model.DrawInstanced(1); });
    EXPECT_FALSE(LitNear(0.25f, -0.1f)) << "nor instanced";
    // The buffer still holds the square: rewriting its first triangle with one off screen leaves the rest.
    AddSquare(model, 4, 2.0f);
    // The shifted square spans x 1.5 to 2.5, beyond the clip edge at 1. The model counts six
    // vertices again but only three are sent; a full upload would move the second triangle off
    // screen as well.
    model.PartialReloadToGPU(3);
    DrawOnce([&] { model.Draw(); });
    EXPECT_FALSE(LitNear(0.25f, -0.1f)) << "the first triangle was rewritten";
    EXPECT_TRUE(LitNear(-0.25f, 0.1f)) << "the second came from the old upload";

    struct Case {
        const char* name;
        glm::mat4 matrix;
        glm::vec3 firstCorner;
    };
    const Case cases[] = {
        {"identity", glm::mat4(1.0f), {-0.5f, -0.5f, 0.0f}},
        {"shift right", glm::translate(glm::mat4(1.0f), {0.5f, 0.0f, 0.0f}), {0.0f, -0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        PathModel moved;
        AddSquare(moved, 4);
        moved.UploadToGPU();
        moved.Transform(c.matrix);
        // Exact comparison works because -0.5, 0 and 0.5 have exact float representations.
        EXPECT_EQ(moved.GetVertex(0)->position, c.firstCorner) << c.name;
        EXPECT_EQ(moved.GetVertex(0)->tag, 4) << c.name;
        DrawOnce([&] { moved.Draw(); });
        EXPECT_TRUE(At(-0.3f, -0.4f)[1] > 0) << c.name << ": the GPU copy did not move";
        moved.ReloadToGPU();
        DrawOnce([&] { moved.Draw(); });
        // The probe is inside the unshifted square. The identity leaves the corner at -0.5, so it
        // stays lit; the shift puts the left side at 0, so it goes dark.
        EXPECT_EQ(At(-0.3f, -0.4f)[1] > 0, c.firstCorner.x < -0.3f) << c.name << ": moved after the reload";
    }
}

TEST_F(PathModels, MoreVerticesThanSixteenBitIndicesReachAreRefusedWithALogLine)
{
    PathModel model;
    // Sixteen-bit indices reach 0 to 65535, so 65536 vertices still fit and this adds one more.
    for (std::size_t i = 0; i < PathModel::kMaxVertices + 1; ++i)
        model.AddVertex(PathVertex());
    model.UploadToGPU();
    // The upload is refused whole, not cut down to the vertices that would fit.
    EXPECT_EQ(model.GetUploadedCount(), 0u);
    EXPECT_TRUE(LogMentions("PathModel: 65537 vertices refused, a path model holds at most 65536"));
    DrawOnce([&] { model.Draw(); });  // nothing uploaded, nothing drawn, no fault
}
