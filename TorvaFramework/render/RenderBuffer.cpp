/*
 * Builds an image that can be drawn into and then drawn from: a texture, a framebuffer with it
 * attached, and a Texture object sharing the same GL name. It needs a current GL context, and
 * leaves both bindings at 0.
 */
#include "RenderBuffer.h"

#include "GL.h"

#include <cstdio>

RenderBuffer::RenderBuffer() {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    textureName = tex;
    glBindTexture(GL_TEXTURE_2D, textureName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLuint fbo = 0;
    glGenFramebuffersEXT(1, &fbo);
    framebufferName = fbo;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebufferName);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              textureName, 0);
    // Clear the whole image to opaque black while it is bound, outside any view.
    GLint scissor[4];
    // An enabled scissor test also limits glClear, so the box is saved, widened to the whole image
    // and put back afterwards.
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glScissor(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    std::printf("renderbuff %i tex %i\n", framebufferName, textureName);

    texture = std::make_unique<Texture>();
    texture->textureName = textureName;
    texture->uvWidth = static_cast<std::uint32_t>(width);
    texture->uvHeight = static_cast<std::uint32_t>(height);
}
