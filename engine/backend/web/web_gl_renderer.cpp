#include "engine/backend/web/web_gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/assets/picture_scale.h"
#include "engine/assets/texture.h"
#include "engine/backend/web/image_file_decoder.h"
#include "engine/core/log.h"
#include "engine/scene/changed_area.h"

namespace eng {

namespace {

// 16-bit indices reach 65536 vertices: four to a quad.
constexpr std::size_t QUADS_PER_CHUNK = 65536 / 4;
// Around a changed area: edge pixels a quad only partly covers.
constexpr float AREA_MARGIN = 1;
// Each area draws again every quad that reaches it: changes far apart (a blinking cell on the
// board, a hand over the tray) stay apart up to this many, beyond it they are joined.
constexpr std::size_t MAX_CHANGED_AREAS = 4;

// Positions arrive already in clip space, because drawChunk transforms the corners itself; the
// shader needs no matrix, and quads with different placements can share one draw call.
constexpr const char* VERTEX_SHADER = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Textures hold premultiplied colour, so the tint multiplies the colour and the opacity scales
// all four channels.
constexpr const char* FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * vec4(v_color.rgb * v_color.a, v_color.a);
}
)";

// Returns 0 on failure, a name GL never gives a shader, so the caller can test the result
// directly. On success the caller owns the shader.
GLuint compileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        logf("webgl: the %s shader does not compile: %s",
             kind == GL_VERTEX_SHADER ? "vertex" : "fragment", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Straight alpha to premultiplied, so that linear filtering does not darken the edges of
// transparent art.
std::vector<std::uint8_t> premultiplied(const std::vector<std::uint8_t>& rgba) {
    // The result keeps the input's size; if that is not a multiple of four, the odd bytes at the
    // end stay 0.
    std::vector<std::uint8_t> out(rgba.size());
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value instead of down: colour 200 at alpha 200
            // gives 40127 / 255 = 157, where plain division would give 156. The result never
            // exceeds alpha.
            out[i + c] = std::uint8_t((rgba[i + c] * alpha + 127) / 255);
        }
        out[i + 3] = std::uint8_t(alpha);
    }
    return out;
}

// Leaves the new texture bound, replacing whatever was bound before, so a caller in the middle of
// drawing must bind its own texture again.
GLuint makeGlTexture(int width, int height, const std::uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // WebGL 1 draws textures of any size only without mipmaps and with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return id;
}

// The frame pixels a world rectangle covers.
Rect pixelBounds(const Rect& world, const AffineTransform& worldToFrame) {
    // All four corners are mapped, not just two, because the mapping may flip or rotate: with y
    // turned over, the world's maxY becomes the smaller frame y.
    DrawQuad corners;
    corners.corners[0] = worldToFrame.apply({world.minX(), world.minY()});
    corners.corners[1] = worldToFrame.apply({world.maxX(), world.minY()});
    corners.corners[2] = worldToFrame.apply({world.maxX(), world.maxY()});
    corners.corners[3] = worldToFrame.apply({world.minX(), world.maxY()});
    return quadBounds(corners);
}

}  // namespace

WebGlRenderer::~WebGlRenderer() {
    for (auto& [texture, entry] : cache_) {
        if (entry.id) {
            glDeleteTextures(1, &entry.id);
        }
        // Balances the retain in textureFor, which happens before the upload, so entries whose id
        // is 0 are released as well.
        texture->release();
    }
    if (whiteTexture_) {
        glDeleteTextures(1, &whiteTexture_);
    }
    if (vertexBuffer_) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
    if (indexBuffer_) {
        glDeleteBuffers(1, &indexBuffer_);
    }
    if (program_) {
        glDeleteProgram(program_);
    }
}

bool WebGlRenderer::init() {
    GLuint vertexShader = compileShader(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (!vertexShader || !fragmentShader) {
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertexShader);
    glAttachShader(program_, fragmentShader);
    glLinkProgram(program_);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char message[512] = {};
        glGetProgramInfoLog(program_, sizeof message, nullptr, message);
        logf("webgl: the shaders do not link: %s", message);
        return false;
    }
    positionAttribute_ = glGetAttribLocation(program_, "a_position");
    texCoordAttribute_ = glGetAttribLocation(program_, "a_texCoord");
    colorAttribute_ = glGetAttribLocation(program_, "a_color");
    // Only this renderer draws with the context's program, buffers and attributes, so they are
    // set here once: each GL call costs the page's thread a trip through the browser's queue.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glActiveTexture(GL_TEXTURE0);

    // Every chunk of quads uses the same index pattern, so it is made once.
    std::vector<GLushort> indices;
    indices.reserve(QUADS_PER_CHUNK * 6);
    for (std::size_t quad = 0; quad < QUADS_PER_CHUNK; ++quad) {
        const auto first = GLushort(quad * 4);
        for (GLushort offset : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(GLushort(first + offset));
        }
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    vertexCapacity_ = 0;
    glEnableVertexAttribArray(GLuint(positionAttribute_));
    glEnableVertexAttribArray(GLuint(texCoordAttribute_));
    glEnableVertexAttribArray(GLuint(colorAttribute_));
    viewport_ = Size();

    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = makeGlTexture(1, 1, white);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logf("webgl: setting up failed with error 0x%x", unsigned(error));
        return false;
    }
    return true;
}

// The names are zeroed and the cache emptied so that neither the destructor nor dropUnused later
// deletes an old name, which the restored context may have given to a new object. The engine
// textures are still released, as those references do not depend on GL.
void WebGlRenderer::forgetLostContext() {
    for (auto& [texture, entry] : cache_) {
        texture->release();
    }
    cache_.clear();
    shown_.clear();
    // Makes the next paint cover the whole frame, since the remembered list no longer describes
    // the canvas.
    showing_ = false;
    program_ = 0;
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    whiteTexture_ = 0;
}

void WebGlRenderer::paint(const DrawList& list, const View& view) {
    dropUnused();
    const Size frame = view.frameSize();
    // World to frame pixels (y down) as the view maps them, then frame pixels to clip space.
    const Vec2 origin = view.worldToFrame(Vec2(0, 0));
    const Vec2 alongX = view.worldToFrame(Vec2(1, 0)) - origin;
    const Vec2 alongY = view.worldToFrame(Vec2(0, 1)) - origin;
    const AffineTransform worldToFrame{alongX.x, alongX.y, alongY.x, alongY.y, origin.x, origin.y};
    const AffineTransform frameToClip{2 / frame.width, 0, 0, -2 / frame.height, -1, 1};
    const AffineTransform worldToClip = frameToClip.after(worldToFrame);

    const std::vector<DrawQuad>& quads = list.items();
    const std::vector<PixelArea> areas = areasToPaint(quads, worldToFrame, frame);
    shown_ = quads;
    shownWorldToFrame_ = worldToFrame;
    shownFrame_ = frame;
    showing_ = true;
    paintedLeftEdge_ = false;
    if (areas.empty()) {
        return;
    }

    if (frame != viewport_) {
        glViewport(0, 0, GLsizei(frame.width), GLsizei(frame.height));
        viewport_ = frame;
    }
    // What clearing a patch of the canvas takes is set on every paint, so that a patch cleared
    // in between (by a test, or by hand from the browser's console) leaves the next paint right.
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    // Every area's quads go into one buffer, uploaded once, before any area is drawn.
    vertices_.clear();
    batches_.clear();
    areaBatches_.clear();
    for (const PixelArea& area : areas) {
        addArea(area, quads, worldToFrame, worldToClip);
        paintedLeftEdge_ = paintedLeftEdge_ || area.x == 0;
    }
    uploadVertices();
    chunkPointedAt_ = NO_CHUNK;
    boundTexture_ = 0;
    std::size_t batch = 0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const PixelArea& area = areas[i];
        // GL counts scissor rows from the bottom.
        glScissor(area.x, int(frame.height) - area.y - area.height, area.width, area.height);
        glClear(GL_COLOR_BUFFER_BIT);
        for (; batch < areaBatches_[i]; ++batch) {
            draw(batches_[batch]);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

std::vector<WebGlRenderer::PixelArea> WebGlRenderer::areasToPaint(
    const std::vector<DrawQuad>& quads, const AffineTransform& worldToFrame, Size frame) const {
    const PixelArea whole{0, 0, int(frame.width), int(frame.height)};
    // The lists are compared in world coordinates, so a moved view or resized frame would not show
    // up as a difference although the pixels change.
    if (!showing_ || frame != shownFrame_ || !(worldToFrame == shownWorldToFrame_)) {
        return {whole};
    }
    std::vector<PixelArea> areas;
    for (const Rect& changed : changedAreas(shown_, quads, MAX_CHANGED_AREAS)) {
        const Rect pixels = pixelBounds(changed, worldToFrame);
        // Rounds outwards to whole pixels: a change from 10.3 to 20.6 becomes 9 to 22 with the
        // margin.
        const float left = std::floor(pixels.minX() - AREA_MARGIN);
        const float top = std::floor(pixels.minY() - AREA_MARGIN);
        const float right = std::ceil(pixels.maxX() + AREA_MARGIN);
        const float bottom = std::ceil(pixels.maxY() + AREA_MARGIN);
        // Corners far beyond any number give no usable bounds.
        if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
            !std::isfinite(bottom)) {
            return {whole};
        }
        // Clamping comes before the conversion, as a float beyond the range of int has no defined
        // result. A change wholly off the canvas collapses: in a frame 400 wide, 420..450 clamps
        // to 400..400, and the zero width drops it below.
        const int x = int(std::clamp(left, 0.0f, frame.width));
        const int y = int(std::clamp(top, 0.0f, frame.height));
        const PixelArea area{x, y, int(std::clamp(right, 0.0f, frame.width)) - x,
                             int(std::clamp(bottom, 0.0f, frame.height)) - y};
        if (area.width > 0 && area.height > 0) {
            areas.push_back(area);
        }
    }
    return areas;
}

void WebGlRenderer::addArea(const PixelArea& area, const std::vector<DrawQuad>& quads,
                            const AffineTransform& worldToFrame,
                            const AffineTransform& worldToClip) {
    Texture* batchTexture = nullptr;
    bool batchOpen = false;
    for (const DrawQuad& quad : quads) {
        const Rect bounds = pixelBounds(quadBounds(quad), worldToFrame);
        if (!(bounds.maxX() >= float(area.x) && bounds.minX() <= float(area.x + area.width) &&
              bounds.maxY() >= float(area.y) && bounds.minY() <= float(area.y + area.height))) {
            continue;
        }
        const std::size_t index = vertices_.size() / 4;
        // A batch stays inside one chunk of 16-bit indices.
        if (!batchOpen || quad.texture != batchTexture || index % QUADS_PER_CHUNK == 0) {
            batchTexture = quad.texture;
            batchOpen = true;
            batches_.push_back({quad.texture ? textureFor(quad.texture) : whiteTexture_, index, 0});
        }
        ++batches_.back().quadCount;
        for (int corner = 0; corner < 4; ++corner) {
            const Vec2 p = worldToClip.apply(quad.corners[corner]);
            vertices_.push_back({p.x,
                                 p.y,
                                 quad.texCoords[corner].x,
                                 quad.texCoords[corner].y,
                                 {quad.color.r, quad.color.g, quad.color.b, quad.color.a}});
        }
    }
    areaBatches_.push_back(batches_.size());
}

void WebGlRenderer::uploadVertices() {
    const auto bytes = GLsizeiptr(vertices_.size() * sizeof(Vertex));
    // The buffer only grows, so that most paints replace its start instead of making a new one.
    if (bytes > vertexCapacity_) {
        vertexCapacity_ = std::max(bytes, 2 * vertexCapacity_);
        glBufferData(GL_ARRAY_BUFFER, vertexCapacity_, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    }
}

void WebGlRenderer::draw(const Batch& batch) {
    // A texture that could not be made draws nothing rather than a solid block of its tint.
    if (!batch.texture) {
        return;
    }
    const std::size_t chunk = batch.firstQuad / QUADS_PER_CHUNK;
    if (chunk != chunkPointedAt_) {
        const auto stride = GLsizei(sizeof(Vertex));
        const std::size_t base = chunk * QUADS_PER_CHUNK * 4 * sizeof(Vertex);
        glVertexAttribPointer(GLuint(positionAttribute_), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
        glVertexAttribPointer(GLuint(texCoordAttribute_), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
        glVertexAttribPointer(GLuint(colorAttribute_), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Vertex, rgba)));
        chunkPointedAt_ = chunk;
    }
    bind(batch.texture);
    const std::size_t firstInChunk = batch.firstQuad % QUADS_PER_CHUNK;
    glDrawElements(GL_TRIANGLES, GLsizei(batch.quadCount * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(firstInChunk * 6 * sizeof(GLushort)));
}

void WebGlRenderer::bind(GLuint texture) {
    if (texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
    }
}

GLuint WebGlRenderer::textureFor(Texture* texture) {
    if (auto found = cache_.find(texture); found != cache_.end()) {
        return found->second.id;
    }
    texture->retain();
    const Entry entry = upload(*texture);
    cache_.emplace(texture, entry);
    return entry.id;
}

void WebGlRenderer::setPictureScale(float pixelsPerUnit) {
    const float scale = pictureScaleFor(pixelsPerUnit);
    const bool grown = scale > pictureScale_;
    pictureScale_ = scale;
    if (!grown) {
        return;
    }
    for (auto& [texture, entry] : cache_) {
        if (entry.fromFile && entry.scale < scale) {
            if (entry.id) {
                glDeleteTextures(1, &entry.id);
            }
            entry = upload(*texture);
        }
    }
}

WebGlRenderer::Entry WebGlRenderer::upload(const Texture& texture) {
    Entry entry;
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    if (!pixels.empty()) {
        const std::size_t expected =
            std::size_t(texture.width()) * std::size_t(texture.height()) * 4;
        if (pixels.size() != expected) {
            logf("webgl: texture '%s' has %zu bytes of pixels for %d x %d; not drawn",
                 texture.path().c_str(), pixels.size(), texture.width(), texture.height());
            return entry;
        }
        entry.id = makeGlTexture(texture.width(), texture.height(), premultiplied(pixels).data());
        return entry;
    }
    if (texture.path().empty()) {
        logLine("webgl: a texture with neither pixels nor a file; not drawn");
        return entry;
    }
    // Decoded here rather than when loaded, so that the browser keeps the pixels on the GPU
    // only, not once more in the wasm heap.
    DecodedImage image;
    if (!decodeImageFile(texture.path(), image)) {
        return entry;
    }
    if (image.width != texture.width() || image.height != texture.height()) {
        logf("webgl: '%s' decodes to %d x %d, its header said %d x %d; drawn as decoded",
             texture.path().c_str(), image.width, image.height, texture.width(), texture.height());
    }
    entry.fromFile = true;
    entry.scale = pictureScale_;
    std::vector<std::uint8_t> texels = premultiplied(image.pixels);
    image.pixels = {};
    // Shrunk premultiplied, as the GPU's filter mixes them.
    const int width = std::min(image.width, scaledSide(image.width, pictureScale_));
    const int height = std::min(image.height, scaledSide(image.height, pictureScale_));
    if (width < image.width || height < image.height) {
        texels = shrinkRgba(texels.data(), image.width, image.height, std::size_t(image.width) * 4,
                            width, height);
    }
    entry.id = makeGlTexture(width, height, texels.data());
    return entry;
}

void WebGlRenderer::dropUnused() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A count of 1 is the cache's own reference. A texture passed to prepare() must therefore
        // be held elsewhere, or the next paint drops it again.
        if (it->first->referenceCount() == 1) {
            if (it->second.id) {
                glDeleteTextures(1, &it->second.id);
            }
            it->first->release();
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
