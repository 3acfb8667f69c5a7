/*
 * Runs ShaderBuilder against real GL and checks both the printed trace and the objects left in the
 * driver. The order is the same in each build: load the vertex and fragment paths, register
 * attributes and uniforms, then call generate, which reads the sources, compiles, links and looks
 * up the uniforms. Successful builds are checked through the returned ShaderProgram and GL
 * queries. Failed ones have to return null, report the stage that failed and leave the set of live
 * GL objects as it was.
 */
#include "RenderFixture.h"
#include "TestFiles.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/ShaderBuilder.h"

#include <cstdio>
#include <set>
#include <sys/stat.h>

namespace {

// A smallest valid pair of sources: tests that break one shader use the other from here, so the
// failure can only come from the broken one.
const char* const kVertexOk = "#version 110\n"
                              "attribute vec3 position;\n"
                              "void main() { gl_Position = vec4(position, 1.0); }\n";
const char* const kFragmentOk = "#version 110\n"
                                "void main() { gl_FragColor = vec4(1.0); }\n";

// Every program and shader object name in use; a failed build must not add any.
std::set<GLuint> liveShaderObjects() {
    std::set<GLuint> live;
    // Shaders and programs share one range of names, and 0 is not an object, so the scan covers 1
    // to 1023 and asks both questions of each name.
    for (GLuint name = 1; name < 1024; ++name)
        if (glIsProgram(name) || glIsShader(name))
            live.insert(name);
    return live;
}

// Fails unless each piece occurs in `text` after the one before it.
void expectInOrder(const std::string& text, const std::vector<std::string>& pieces) {
    std::size_t from = 0;
    for (const std::string& piece : pieces) {
        const std::size_t at = text.find(piece, from);
        // A fatal assertion leaves only this helper; the calling test is marked as failed but
        // carries on with its next line.
        ASSERT_NE(at, std::string::npos)
            << "missing, or out of order: \"" << piece << "\"\nin trace:\n"
            << text;
        // The search resumes behind the match, so a piece listed twice has to occur twice in the
        // text.
        from = at + piece.size();
    }
}

// The builder prints this pair of lines with a tab after a successful load, and without one for
// each attribute or uniform added and at the start of generate.
std::string pathLines(const std::string& indent, const std::string& vertex,
                      const std::string& fragment) {
    return indent + "VERTEX SHADER PATH IS " + vertex + "\n" + indent + "FRAGMENT SHADER PATH IS " +
           fragment + "\n";
}

// Index 1 is left out on purpose of the test: the binding tests below expect exactly 0, 2 and 3.
// The four calls also print four pairs of path lines, which the full-trace test counts.
void configureLikeTheGame(ShaderBuilder& builder) {
    builder.addAttribute(0, "position");
    builder.addAttribute(2, "color");
    builder.addAttribute(3, "texcoord0");
    builder.addUniform("supermatrix");
}

using ShaderBuilderTest = RenderTest;

TEST_F(ShaderBuilderTest, RealShaderBuildsWithTheFullTrace) {
    const std::string vsh = "res/Shader.vsh";
    const std::string fsh = "res/Shader.fsh";
    ShaderBuilder builder;
    StdoutCapture capture;
    EXPECT_TRUE(builder.loadVertexShader(vsh));
    EXPECT_TRUE(builder.loadFragmentShader(fsh));
    configureLikeTheGame(builder);
    const std::string configured = capture.text();

    const std::string paths = pathLines("", vsh, fsh);
    // The tabbed pair after the vertex load still shows an empty fragment path because that file
    // has not been loaded yet. The four untabbed pairs at the end come from the three attributes
    // and the one uniform.
    EXPECT_EQ(configured, "VERTEX SHADER PATH IS " + vsh + "\n" + pathLines("\t", vsh, "") +
                              "FRAGMENT SHADER PATH IS " + fsh + "\n" + pathLines("\t", vsh, fsh) +
                              paths + paths + paths + paths);

    StdoutCapture generating;
    std::unique_ptr<ShaderProgram> program = builder.generate();
    const std::string trace = generating.text();
    ASSERT_NE(program, nullptr) << trace;

    expectInOrder(trace, {paths + "MUNCHIES\n",
                          "\nVERTEX SHADER CONTENTS: (" + vsh + ")\n\n" + readText(vsh) + "\n\n",
                          "\nFRAGMENT SHADER CONTENTS: (" + fsh + ")\n\n" + readText(fsh) + "\n\n",
                          "builderAddUniform -> ", "Shaders are A-OK!\n"});
    // The ordered search above would accept text in front of the first piece; this check ties the
    // path lines to the very start of the trace.
    EXPECT_EQ(trace.compare(0, paths.size(), paths), 0) << trace;
    EXPECT_EQ(trace.find("failed"), std::string::npos) << trace;

    // The start value -2 is neither a valid location nor the -1 that GL gives for an unknown name,
    // so it cannot pass for a parsed result.
    int location = -2;
    const std::size_t line = trace.find("builderAddUniform -> ");
    ASSERT_EQ(std::sscanf(trace.c_str() + line, "builderAddUniform -> %d\nShaders are A-OK!\n",
                          &location),
              1);
    EXPECT_GE(location, 0);
    // The location printed during the build and the one in the program's table have to be the same
    // number.
    EXPECT_EQ(program->getUniform("supermatrix"), location);
    EXPECT_EQ(program->getUniform("never asked for"), -1);
    EXPECT_TRUE(glIsProgram(program->programName));

    // The shader objects were only needed for linking.
    GLint attached = -1;
    glGetProgramiv(program->programName, GL_ATTACHED_SHADERS, &attached);
    // Zero attached shaders shows that the build detached them after linking; a shader that is
    // deleted while still attached would live on with the program.
    EXPECT_EQ(attached, 0);
    // Attributes are consumed by the build; uniform names stay.
    EXPECT_TRUE(builder.attributeNames.empty());
    EXPECT_TRUE(builder.attributeIndices.empty());
    EXPECT_EQ(builder.uniformNames.size(), 1u);
}

// Three uniforms are registered but two share a name, so the trace has three location lines while
// the table ends with two entries.
TEST_F(ShaderBuilderTest, UniformTableKeepsUnusedAndFirstOfRepeatedNames) {
    ShaderBuilder builder;
    builder.loadVertexShader("res/Shader.vsh");
    builder.loadFragmentShader("res/Shader.fsh");
    configureLikeTheGame(builder);
    builder.addUniform("notInTheShader");
    builder.addUniform("supermatrix");
    StdoutCapture capture;
    std::unique_ptr<ShaderProgram> program = builder.generate();
    const std::string trace = capture.text();
    ASSERT_NE(program, nullptr) << trace;

    // The driver is asked directly, so the expected number does not depend on the builder's own
    // lookup.
    const GLint location = glGetUniformLocation(program->programName, "supermatrix");
    ASSERT_GE(location, 0);
    const std::string line = "builderAddUniform -> " + std::to_string(location) + "\n";
    expectInOrder(trace, {line, "builderAddUniform -> -1\n", line, "Shaders are A-OK!\n"});
    EXPECT_EQ(program->uniforms.size(), 2u);
    // This name has a table entry holding -1, whereas a name that was not registered gets -1
    // without an entry; callers see no difference.
    EXPECT_EQ(program->getUniform("notInTheShader"), -1);
    EXPECT_EQ(program->getUniform("supermatrix"), location);
}

// A plain TEST without the fixture is enough, because a default ShaderProgram is made and queried
// here without a window or GL context.
TEST(ShaderProgramTest, MadeWithoutABuildHasNoProgramAndNoUniforms) {
    const ShaderProgram fallback;
    EXPECT_EQ(fallback.programName, 0u);
    EXPECT_EQ(fallback.getUniform("supermatrix"), -1);
}

// The attribute indices hold whatever order the source declares them in.
class AttributeBindingTest : public RenderTest, public testing::WithParamInterface<bool> {};

// The false case uses the game's own shader files, the true case a vertex shader that declares the
// attributes in the opposite order. Without explicit binding before the link, the driver would be
// free to number them differently.
TEST_P(AttributeBindingTest, AttributesLandAtZeroTwoAndThree) {
    TempDir dir;
    std::string vsh = "res/Shader.vsh";
    if (GetParam()) {
        vsh = dir.file("reversed.vsh");
        // All three attributes feed an output, because the linker may drop an unused one and its
        // location would then read -1.
        writeFile(vsh, "#version 110\n"
                       "attribute vec2 texcoord0;\n"
                       "attribute vec4 color;\n"
                       "attribute vec3 position;\n"
                       "varying vec4 mixed;\n"
                       "void main() {\n"
                       "  mixed = color + vec4(texcoord0, 0.0, 0.0);\n"
                       "  gl_Position = vec4(position, 1.0);\n"
                       "}\n");
    }
    const std::string fsh = dir.file("plain.fsh");
    writeFile(fsh, "#version 110\n"
                   "varying vec4 mixed;\n"
                   "void main() { gl_FragColor = mixed; }\n");

    ShaderBuilder builder;
    builder.loadVertexShader(vsh);
    // The two stages have to agree on their varyings, so the reversed vertex shader is paired with
    // the plain fragment shader that reads "mixed".
    builder.loadFragmentShader(GetParam() ? fsh : "res/Shader.fsh");
    configureLikeTheGame(builder);
    StdoutCapture capture;
    std::unique_ptr<ShaderProgram> program = builder.generate();
    const std::string trace = capture.text();
    ASSERT_NE(program, nullptr) << trace;

    EXPECT_EQ(glGetAttribLocation(program->programName, "position"), 0);
    EXPECT_EQ(glGetAttribLocation(program->programName, "color"), 2);
    EXPECT_EQ(glGetAttribLocation(program->programName, "texcoord0"), 3);
}

INSTANTIATE_TEST_SUITE_P(Sources, AttributeBindingTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             // The returned text becomes part of the test's name, so it may hold
                             // only letters, digits and underscores.
                             return info.param ? "DeclaredInReverse" : "GameShader";
                         });

struct BrokenBuild {
    const char* name;
    const char* vertex;
    const char* fragment;
    // The pieces go to expectInOrder, so other output, such as the driver's own message, may stand
    // between them.
    std::vector<std::string> trace; // in order
    // Tells whether the fragment source shows up in the trace, not whether it compiled well: it is
    // true for the fragment syntax error too, and false only where the vertex shader stops the
    // build first.
    bool fragmentCompiled;
};

// Googletest finds this overload when it prints a parameter and shows the case's name instead of
// the raw bytes of the struct.
void PrintTo(const BrokenBuild& c, std::ostream* out) {
    *out << c.name;
}

class BrokenBuildTest : public RenderTest, public testing::WithParamInterface<BrokenBuild> {};

// One body serves three stages of failure: the vertex compile, the fragment compile and the link.
// In the link case both shaders compile on their own, but the fragment source has no main.
TEST_P(BrokenBuildTest, ReportsAndLeavesNoObjectsBehind) {
    const BrokenBuild& c = GetParam();
    TempDir dir;
    const std::string vsh = dir.file("broken.vsh");
    const std::string fsh = dir.file("broken.fsh");
    writeFile(vsh, c.vertex);
    writeFile(fsh, c.fragment);

    ShaderBuilder builder;
    // Loading succeeds even for a broken source, since syntax comes to light only when generate
    // compiles it.
    ASSERT_TRUE(builder.loadVertexShader(vsh));
    ASSERT_TRUE(builder.loadFragmentShader(fsh));
    configureLikeTheGame(builder);
    // The fixture's own shader program is already alive, so the check compares with this snapshot
    // and does not expect an empty set.
    const std::set<GLuint> before = liveShaderObjects();
    StdoutCapture capture;
    std::unique_ptr<ShaderProgram> program = builder.generate();
    const std::string trace = capture.text();

    EXPECT_EQ(program, nullptr);
    EXPECT_EQ(liveShaderObjects(), before);
    expectInOrder(trace, c.trace);
    EXPECT_EQ(trace.find("FRAGMENT SHADER CONTENTS") != std::string::npos, c.fragmentCompiled)
        << trace;
    // Uniform locations exist only after a successful link, so none of the three failures may
    // reach the lookup.
    EXPECT_EQ(trace.find("builderAddUniform"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("Shaders are A-OK!"), std::string::npos) << trace;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBuildTest,
    testing::Values(BrokenBuild{"VertexSyntaxError",
                                "#version 110\nvoid main() { gl_Position = vec4(1.0) }\n",
                                kFragmentOk,
                                {"MUNCHIES\n", "VERTEX SHADER CONTENTS", "Shader compile log:\n",
                                 "Vertex shader failed to compile.\n"},
                                false},
                    BrokenBuild{"FragmentSyntaxError",
                                kVertexOk,
                                "#version 110\nvoid main() { gl_FragColor = vec4(1.0) + ; }\n",
                                {"MUNCHIES\n", "VERTEX SHADER CONTENTS", "FRAGMENT SHADER CONTENTS",
                                 "Shader compile log:\n", "Fragment shader failed to compile.\n"},
                                true},
                    BrokenBuild{"LinkError",
                                kVertexOk,
                                "#version 110\nvec4 unused() { return vec4(1.0); }\n",
                                {"MUNCHIES\n", "VERTEX SHADER CONTENTS", "FRAGMENT SHADER CONTENTS",
                                 "Program link log:\n", "Shaders failed to link.\n"},
                                true}),
    [](const testing::TestParamInfo<BrokenBuild>& info) { return info.param.name; });

// A vertex file that is empty, or gone by the time the build reads it, hands the driver
// an empty source. The driver decides whether that compiles; no program can come of it,
// and nothing may be left behind.
class EmptyVertexSourceTest : public RenderTest, public testing::WithParamInterface<bool> {};

TEST_P(EmptyVertexSourceTest, BuildFailsCleanly) {
    // False means the file is empty from the start; true means it was valid when loaded and is
    // deleted before generate runs.
    const bool removedAfterLoad = GetParam();
    TempDir dir;
    const std::string vsh = dir.file("empty.vsh");
    const std::string fsh = dir.file("plain.fsh");
    writeFile(vsh, removedAfterLoad ? kVertexOk : "");
    writeFile(fsh, kFragmentOk);

    ShaderBuilder builder;
    ASSERT_TRUE(builder.loadVertexShader(vsh));
    ASSERT_TRUE(builder.loadFragmentShader(fsh));
    configureLikeTheGame(builder);
    // The removal has to come after loadVertexShader, which would otherwise report the file as
    // missing; generate then finds nothing to read.
    if (removedAfterLoad)
        std::remove(vsh.c_str());
    const std::set<GLuint> before = liveShaderObjects();
    StdoutCapture capture;
    std::unique_ptr<ShaderProgram> program = builder.generate();
    const std::string trace = capture.text();

    EXPECT_EQ(program, nullptr) << trace;
    EXPECT_EQ(liveShaderObjects(), before);
    // The four line breaks are the two after the heading and the two after the contents, with the
    // empty source between them.
    expectInOrder(trace, {"MUNCHIES\n", "\nVERTEX SHADER CONTENTS: (" + vsh + ")\n\n\n\n"});
    EXPECT_EQ(trace.find("Shaders are A-OK!"), std::string::npos) << trace;
}

INSTANTIATE_TEST_SUITE_P(Files, EmptyVertexSourceTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "RemovedAfterLoad" : "EmptyFile";
                         });

// A failed fragment load does not stop the builder: generate still compiles the vertex shader,
// leaves out the fragment stage and tries to link.
TEST_F(ShaderBuilderTest, MissingFragmentFileIsReportedAndSkipped) {
    TempDir dir;
    const std::string vsh = dir.file("only.vsh");
    const std::string fsh = dir.file("missing.fsh");
    writeFile(vsh, kVertexOk);

    ShaderBuilder builder;
    ASSERT_TRUE(builder.loadVertexShader(vsh));
    StdoutCapture capture;
    EXPECT_FALSE(builder.loadFragmentShader(fsh));
    // A failed load prints the path and the failure but not the tabbed pair of lines that follows
    // a successful load.
    EXPECT_EQ(capture.text(),
              "FRAGMENT SHADER PATH IS " + fsh + "\nFailed to load fragment shader: " + fsh + "\n");
    // The path is kept although the file was not found, so the trace of generate can still name
    // it; the separate flag records the failure.
    EXPECT_EQ(builder.fragmentShaderPath, fsh);
    EXPECT_FALSE(builder.fragmentShaderFound);

    configureLikeTheGame(builder);
    const std::set<GLuint> before = liveShaderObjects();
    StdoutCapture generating;
    std::unique_ptr<ShaderProgram> program = builder.generate();
    const std::string trace = generating.text();

    expectInOrder(trace,
                  {pathLines("", vsh, fsh), "MUNCHIES\n", "VERTEX SHADER CONTENTS: (" + vsh});
    EXPECT_EQ(trace.find("FRAGMENT SHADER CONTENTS"), std::string::npos) << trace;
    // Whether a vertex-only program links is the driver's call; either way nothing but
    // the program itself may remain.
    std::set<GLuint> after = liveShaderObjects();
    if (program) {
        // Erasing exactly one name shows that the program is among the new objects; the comparison
        // at the end then shows that nothing else is left over.
        EXPECT_EQ(after.erase(program->programName), 1u);
        EXPECT_NE(trace.find("Shaders are A-OK!\n"), std::string::npos) << trace;
    } else {
        EXPECT_NE(trace.find("Shaders failed to link.\n"), std::string::npos) << trace;
    }
    EXPECT_EQ(after, before);
}

// The vertex side follows the same rule as the fragment side: false is returned, the path stays
// and the found flag is off.
TEST_F(ShaderBuilderTest, MissingVertexFileIsReportedAndKeepsThePath) {
    TempDir dir;
    const std::string vsh = dir.file("missing.vsh");
    ShaderBuilder builder;
    StdoutCapture capture;
    EXPECT_FALSE(builder.loadVertexShader(vsh));
    EXPECT_EQ(capture.text(),
              "VERTEX SHADER PATH IS " + vsh + "\nFailed to load vertex shader: " + vsh + "\n");
    EXPECT_EQ(builder.vertexShaderPath, vsh);
    EXPECT_FALSE(builder.vertexShaderFound);
}

} // namespace

namespace {

// Whatever stands where a shader file should be, if it is no regular file it is reported
// as a missing shader at once: a FIFO with no writer must not hold start-up forever.
TEST_F(ShaderBuilderTest, APathThatIsNoRegularFileIsAMissingShader) {
    TempDir dir;
    const std::string fifo = dir.file("pipe.vsh");
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that simply
    // opened the path would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Each path fails in its own way when read: the FIFO blocks, the directory cannot be read as a
    // file, and /dev/zero has no end.
    for (const std::string& path : {fifo, dir.path, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        ShaderBuilder builder;
        StdoutCapture capture;
        EXPECT_FALSE(builder.loadVertexShader(path));
        EXPECT_FALSE(builder.loadFragmentShader(path));
        EXPECT_EQ(capture.text(), "VERTEX SHADER PATH IS " + path +
                                      "\nFailed to load vertex shader: " + path +
                                      "\nFRAGMENT SHADER PATH IS " + path +
                                      "\nFailed to load fragment shader: " + path + "\n");
        // Each failed load adds an entry, so the same path appears twice, once for each kind of
        // shader.
        EXPECT_EQ(builder.failedFiles, (std::vector<std::string>{path, path}));
    }
}

} // namespace
