#version 110
// Texture times tint; the alpha is multiplied by the sprite's opacity.
uniform sampler2D texture0;

varying vec2 uv;
varying vec4 tint;

void main() {
    gl_FragColor = texture2D(texture0, uv) * tint;
}
