#include "tarvikprogram.h"

#include "Assets.h"
#include "CalmFlicker.h"
#include "CalmMode.h"
#include "GameTitle.h"
#include "RandomSeed.h"
#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Resources.h"
#include "TorvaFramework/ScreenFit.h"
#include "TorvaFramework/Window.h"
#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "TorvaFramework/render/Renderer.h"
#include "TorvaFramework/render/ShaderBuilder.h"
#include "TorvaFramework/render/Sprite.h"
#include "TorvaFramework/render/Texture.h"
#include "rules/StartRoom.h"
#include "scTarvikRoom.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

Torva::KeyboardInput* theKeyboard = nullptr;
RenderBuffer* frameImage = nullptr;
RenderBuffer* decayImage = nullptr;
Sprite* screenSprite = nullptr;
RenderBuffer* shownImage = nullptr;

namespace {

constexpr int kImageWidth = 480;
constexpr int kImageHeight = 320;
// The window shows the image doubled.
static_assert(Torva::kFirstWindowSize.width == 2 * kImageWidth &&
              Torva::kFirstWindowSize.height == 2 * kImageHeight);
constexpr float kDecayOpacity = 0.7f;

// Made once in begin and kept for the life of the process.
std::unique_ptr<ShaderProgram> g_shader;
std::unique_ptr<RenderBuffer> g_frameImage;
std::unique_ptr<RenderBuffer> g_decayImage;
std::unique_ptr<Sprite> g_screenSprite;
// Made the first time calm colours are on.
std::unique_ptr<RenderBuffer> g_heldImage;
int g_calmFrames = 0;
// Whether the first frame has been updated.
bool g_firstFrameUpdated = false;

void buildShader() {
    ShaderBuilder builder;
    builder.loadVertexShader(resPath("Shader.vsh"));
    builder.loadFragmentShader(resPath("Shader.fsh"));
    std::printf("==========adding attribs\n");
    builder.addAttribute(0, "position");
    builder.addAttribute(2, "color");
    builder.addAttribute(3, "texcoord0");
    std::printf("==========adding uniform\n");
    builder.addUniform("supermatrix");
    std::printf("==========generate\n");
    g_shader = builder.generate();
    // Without its shaders the game draws nothing at all; the player is told which file
    // is at fault (the compiler's log is in the trace), and the game goes on.
    if (!builder.failedFiles.empty()) {
        std::string text = "Failed to load shader:";
        for (const std::string& file : builder.failedFiles)
            text += "\n" + file;
        showMessage(text, kGameTitle);
    }
    if (!g_shader) {
        std::printf("megashader is null");
        g_shader = std::make_unique<ShaderProgram>();
    }
    megashader = g_shader.get();
}

void clearToBlack() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Draws `source`'s image with the screen sprite into the current target and view.
void drawImage(const RenderBuffer& source, float opacity) {
    glBindTexture(GL_TEXTURE_2D, source.textureName);
    screenSprite->opacity = opacity;
    screenSprite->draw();
}

// In calm colours the window shows a copy of the image renewed every sixth frame, so
// that whatever moves (the view scrolling under a walk, typed letters) changes a pixel of
// the window at most five times a second, like the calm flicker itself.
RenderBuffer* imageToShow(Renderer& renderer) {
    if (!calmMode()) {
        g_calmFrames = 0;
        return frameImage;
    }
    const bool renew = !g_heldImage || g_calmFrames % CalmFlicker::kStepFrames == 0;
    ++g_calmFrames;
    if (!g_heldImage)
        g_heldImage = std::make_unique<RenderBuffer>();
    if (renew) {
        // An exact copy, alpha and all, so the window shows it as it would the original.
        renderer.bindTarget(g_heldImage.get());
        renderer.setView(0, 0, kImageWidth, kImageHeight, kImageWidth, kImageHeight);
        glDisable(GL_BLEND);
        drawImage(*frameImage, 1.0f);
        glEnable(GL_BLEND);
    }
    return g_heldImage.get();
}

} // namespace

Torva::Program* getProgram() {
    static tarvikprogram program;
    return &program;
}

void tarvikprogram::begin() {
    std::srand(randomSeed());
    Torva::Program::begin();

    buildShader();
    shaderProgram = megashader->programName;
    std::printf("program is %i\n", shaderProgram);

    input = std::make_unique<InputHub>(this);
    input->createInputMethods();
    std::printf("BINGO! %i\n", 1);
    input->keyboard->init();
    std::printf("BONGO! %i\n", 1);
    input->gamepad->init();
    input->touch->init();
    input->accelerometer->init();

    renderer = std::make_unique<Renderer>(this);
    frameRate = 30;
    window->setFramerateLimit(frameRate);
    renderer->setTitle(kGameTitle);
    runSelfCheck();
    theKeyboard = input->keyboard.get();
    theRenderer = renderer.get();
    renderer->setSize(Torva::kFirstWindowSize.width, Torva::kFirstWindowSize.height);
    renderer->centreWindow();

    loadAssets();
    goToRoom(kStartRoom, "");

    g_frameImage = std::make_unique<RenderBuffer>();
    frameImage = g_frameImage.get();
    g_decayImage = std::make_unique<RenderBuffer>();
    decayImage = g_decayImage.get();

    g_screenSprite = std::make_unique<Sprite>(theRenderer);
    screenSprite = g_screenSprite.get();
    screenSprite->x = 0;
    screenSprite->y = 0;
    screenSprite->width = kImageWidth;
    screenSprite->height = kImageHeight;
    screenSprite->originX = 0;
    screenSprite->originY = 0;
    screenSprite->texture = frameImage->texture.get();
    screenSprite->geometryDirty = true;
    screenSprite->setFrameCount(1);
    screenSprite->setFrameRect(0, 0, 0, kImageWidth, kImageHeight);
}

void tarvikprogram::update() {
    // Where the sound starts after the first frame (the browser, Assets.h), it goes on a
    // little every frame from the second on. A key pressed meanwhile may already ask for a
    // sound (Z closing the title starts the town's song), so its frame finishes the start.
    if (g_firstFrameUpdated)
        continueSoundStart(theKeyboard && theKeyboard->anyPressed());
    g_firstFrameUpdated = true;
    Torva::Program::update();
}

void tarvikprogram::render() {
    glUseProgram(shaderProgram);

    // Two darkening passes: what the room does not paint over fades out.
    renderer->bindTarget(decayImage);
    renderer->setView(0, 0, kImageWidth, kImageHeight, kImageWidth, kImageHeight);
    clearToBlack();
    drawImage(*frameImage, kDecayOpacity);

    renderer->bindTarget(frameImage);
    renderer->setView(0, 0, kImageWidth, kImageHeight, kImageWidth, kImageHeight);
    clearToBlack();
    drawImage(*decayImage, kDecayOpacity);

    glBindTexture(GL_TEXTURE_2D, tex_sheet ? tex_sheet->textureName : 0);
    if (currentScene)
        currentScene->draw();

    // The image is not opaque everywhere (transparent sheet pixels and the decay passes
    // lower its alpha), and after a swap the window's back buffer holds whatever the
    // driver left there; black underneath keeps that from showing through.
    // The window is 960 x 640 and shows the image doubled; in fullscreen the image is
    // scaled by the largest whole factor that fits (or, when the player chose to fill
    // the screen, the largest factor at all) and centred on black.
    shownImage = imageToShow(*renderer);
    renderer->bindTarget(nullptr);
    renderer->resetView();
    clearToBlack();
    const ScreenFit fit =
        fitImage(renderer->width, renderer->height, kImageWidth, kImageHeight, screenScale());
    renderer->setView(fit.x, fit.y, fit.width, fit.height, kImageWidth, kImageHeight);
    drawImage(*shownImage, 1.0f);
}

void tarvikprogram::end() {
    Torva::Program::end();
    window.reset();
}
