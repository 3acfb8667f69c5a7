#pragma once

#include <cstdint>
#include <map>
#include <string>

// A linked GL program and the locations of the uniforms asked for when it was built.
class ShaderProgram {
  public:
    // The location recorded for `name`, or -1 when it was never asked for.
    std::int32_t getUniform(const std::string& name) const;

    std::uint32_t programName = 0;
    std::map<std::string, std::int32_t> uniforms;
};

// The one shader program everything is drawn with.
extern ShaderProgram* megashader;
