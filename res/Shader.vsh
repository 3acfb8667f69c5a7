#version 110
// Places a sprite-local vertex: supermatrix column 0 holds the placement (xy) and scale
// (zw), column 1 the logical view size (xy) and the opacity (z), column 3 the tint.
uniform mat4 supermatrix;

attribute vec3 position;
attribute vec4 color;
attribute vec2 texcoord0;

varying vec2 uv;
varying vec4 tint;

void main() {
    vec4 placement = supermatrix[0];
    vec4 view = supermatrix[1];
    vec2 placed = position.xy * placement.zw + placement.xy;
    gl_Position = vec4(placed.x / (view.x * 0.5) - 1.0, 1.0 - placed.y / (view.y * 0.5), 0.0, 1.0);
    uv = texcoord0;
    tint = vec4(supermatrix[3].rgb, view.z) * color;
}
