/*
 * Looks up uniform locations by name in the map ShaderBuilder::generate filled.
 */
#include "ShaderProgram.h"

ShaderProgram* megashader = nullptr;

std::int32_t ShaderProgram::getUniform(const std::string& name) const {
    const auto it = uniforms.find(name);
    return it == uniforms.end() ? -1 : it->second;
}
