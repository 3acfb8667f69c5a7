/*
 * Turns a vertex and a fragment shader file into a linked GL program with its uniform locations
 * looked up. The load calls only note a path and whether the file can be read; attributes and
 * uniforms are likewise just collected. All GL work waits for generate(), which reads and compiles
 * the files, binds attributes, links and resolves uniforms, so it needs a current GL context and
 * comes last. Files that fail at any of these stages are added to failedFiles, and progress goes
 * to standard output.
 */
#include "ShaderBuilder.h"

#include "GL.h"
#include "TorvaFramework/Platform.h"
#include "TorvaFramework/Resources.h"

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

// The contract takes the stage without GL's own names for it.
static_assert(std::is_same_v<GLenum, unsigned int>, "platformShaderText takes a GLenum");

namespace {

// Compiles one stage from its file; the shader object name, or 0 on failure.
GLuint compileStage(GLenum stage, const std::string& path) {
    // A file that is gone since it was loaded, or too large to be a shader, gives an empty
    // source: the driver's verdict on it decides, as for an empty file.
    std::optional<std::vector<char>> file = readFile(path, kMaxShaderFileBytes);
    if (!file)
        std::printf("Shader file unreadable or too large: %s\n", path.c_str());
    // Without a file the source is a single zero byte, so the length below is 1 - 1 = 0 and the
    // printing still finds a terminated string.
    const std::vector<char> source = file ? std::move(*file) : std::vector<char>(1, 0);
    const std::size_t length = source.size() - 1;

    std::printf("\n");
    std::printf(stage == GL_VERTEX_SHADER ? "VERTEX SHADER CONTENTS: (%s)\n"
                                          : "FRAGMENT SHADER CONTENTS: (%s)\n",
                path.c_str());
    std::printf("\n");
    std::printf("%s\n", source.data());
    std::printf("\n");

    const GLuint shader = glCreateShader(stage);
    const std::string compiled = platformShaderText(
        stage, std::string(source.data(), length)); // at most kMaxShaderFileBytes
    const GLchar* text = compiled.data();
    // The length is passed explicitly, so GL does not look for a terminating zero.
    const GLint textLength = static_cast<GLint>(compiled.size());
    glShaderSource(shader, 1, &text, &textLength);
    glCompileShader(shader);

    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // GL counts the terminating zero in this length and gives 0 when there is no log. A successful
    // compile can leave a log too, so it is printed before the status is checked.
    if (logLength > 0) {
        std::vector<char> log(static_cast<std::size_t>(logLength), 0);
        glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        std::printf("Shader compile log:\n%s", log.data());
    }
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 0) {
        // GL never names a shader object 0, so 0 can stand for failure once the object is deleted.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Reports the outcome only: on failure the program and its attached shaders remain for the caller
// to delete.
bool linkProgram(GLuint program) {
    glLinkProgram(program);
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 0) {
        std::vector<char> log(static_cast<std::size_t>(logLength), 0);
        glGetProgramInfoLog(program, logLength, nullptr, log.data());
        std::printf("Program link log:\n%s", log.data());
    }
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status != 0;
}

} // namespace

void ShaderBuilder::printPaths(const char* indent) const {
    std::printf("%sVERTEX SHADER PATH IS %s\n", indent, vertexShaderPath.c_str());
    std::printf("%sFRAGMENT SHADER PATH IS %s\n", indent, fragmentShaderPath.c_str());
}

bool ShaderBuilder::loadVertexShader(const std::string& path) {
    std::printf("VERTEX SHADER PATH IS %s\n", path.c_str());
    vertexShaderPath = path;
    // Only readability is tested here; the contents are read and compiled in generate(), which
    // skips a stage whose found flag was never set.
    if (!isReadableFile(path)) {
        std::printf("Failed to load vertex shader: %s\n", path.c_str());
        failedFiles.push_back(path);
        return false;
    }
    vertexShaderFound = true;
    printPaths("\t");
    return true;
}

bool ShaderBuilder::loadFragmentShader(const std::string& path) {
    std::printf("FRAGMENT SHADER PATH IS %s\n", path.c_str());
    fragmentShaderPath = path;
    if (!isReadableFile(path)) {
        std::printf("Failed to load fragment shader: %s\n", path.c_str());
        failedFiles.push_back(path);
        return false;
    }
    fragmentShaderFound = true;
    printPaths("\t");
    return true;
}

// The two lists are filled together, because generate() pairs index and name by position.
void ShaderBuilder::addAttribute(std::uint32_t index, const std::string& name) {
    printPaths("");
    attributeIndices.push_back(index);
    attributeNames.push_back(name);
}

void ShaderBuilder::addUniform(const std::string& name) {
    printPaths("");
    uniformNames.push_back(name);
}

std::unique_ptr<ShaderProgram> ShaderBuilder::generate() {
    printPaths("");
    const GLuint program = glCreateProgram();
    std::printf("MUNCHIES\n");
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;

    if (vertexShaderFound) {
        vertexShader = compileStage(GL_VERTEX_SHADER, vertexShaderPath);
        if (!vertexShader) {
            std::printf("Vertex shader failed to compile.\n");
            failedFiles.push_back(vertexShaderPath);
            glDeleteProgram(program);
            return nullptr;
        }
    }
    if (fragmentShaderFound) {
        fragmentShader = compileStage(GL_FRAGMENT_SHADER, fragmentShaderPath);
        if (!fragmentShader) {
            std::printf("Fragment shader failed to compile.\n");
            failedFiles.push_back(fragmentShaderPath);
            // The vertex shader is 0 here when no vertex file was found, as that stage was then
            // skipped.
            if (vertexShader)
                glDeleteShader(vertexShader);
            glDeleteProgram(program);
            return nullptr;
        }
    }
    if (vertexShader)
        glAttachShader(program, vertexShader);
    if (fragmentShader)
        glAttachShader(program, fragmentShader);

    // Attribute bindings take effect at the next link, so they must be made before linkProgram().
    for (std::size_t i = 0; i < attributeNames.size(); ++i)
        glBindAttribLocation(program, attributeIndices[i], attributeNames[i].c_str());
    attributeNames.clear();
    attributeIndices.clear();

    if (!linkProgram(program)) {
        std::printf("Shaders failed to link.\n");
        // The linker judges the stages together, so each one that took part is listed as failed.
        if (vertexShader)
            failedFiles.push_back(vertexShaderPath);
        if (fragmentShader)
            failedFiles.push_back(fragmentShaderPath);
        if (vertexShader)
            glDeleteShader(vertexShader);
        if (fragmentShader)
            glDeleteShader(fragmentShader);
        glDeleteProgram(program);
        return nullptr;
    }
    // The linked program keeps its own executable, so the shader objects can go. A shader still
    // attached would only be marked for deletion, hence the detach first.
    for (GLuint shader : {vertexShader, fragmentShader}) {
        if (shader) {
            glDetachShader(program, shader);
            glDeleteShader(shader);
        }
    }

    auto result = std::make_unique<ShaderProgram>();
    result->programName = program;
    for (const std::string& name : uniformNames) {
        // The location is -1 for a name the linked program does not use, for instance a uniform
        // the compiler dropped; it is stored all the same and does not fail the build.
        const GLint location = glGetUniformLocation(program, name.c_str());
        std::printf("builderAddUniform -> %i\n", location);
        result->uniforms.emplace(name, location);
    }
    std::printf("Shaders are A-OK!\n");
    return result;
}
