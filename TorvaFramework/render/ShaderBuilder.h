#pragma once

#include "ShaderProgram.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Collects what the shader program needs (two source files, attribute bindings,
// uniform names), then compiles, binds, links and queries in one step.
// No shader source comes near this; a larger file is not read.
constexpr std::size_t kMaxShaderFileBytes = std::size_t(1) << 20;

class ShaderBuilder {
  public:
    bool loadVertexShader(const std::string& path);
    bool loadFragmentShader(const std::string& path);
    void addAttribute(std::uint32_t index, const std::string& name);
    void addUniform(const std::string& name);
    // The linked program, or none; a failed build leaves no GL object behind.
    std::unique_ptr<ShaderProgram> generate();

    std::vector<std::string> attributeNames;
    std::vector<std::uint32_t> attributeIndices;
    std::vector<std::string> uniformNames;
    std::string vertexShaderPath;
    std::string fragmentShaderPath;
    bool vertexShaderFound = false;
    bool fragmentShaderFound = false;
    // Every file that could not be opened, failed to compile or took part in a failed
    // link, in the order found; the caller tells the player about them.
    std::vector<std::string> failedFiles;

  private:
    void printPaths(const char* indent) const;
};
