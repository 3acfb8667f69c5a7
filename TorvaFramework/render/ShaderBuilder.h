#pragma once

#include "ShaderProgram.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Collects what the shader program needs (two source files, attribute bindings,
// uniform names), then compiles, binds, links and queries in one step.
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

  private:
    void printPaths(const char* indent) const;
};
