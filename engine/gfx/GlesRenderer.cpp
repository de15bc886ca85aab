#include "engine/gfx/GlesRenderer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/gfx/QuadShape.h"
#include "engine/gfx/Texture.h"

namespace vesu {

class GlesDeviceTexture;

// One GL context as this renderer knows it: whether it still exists, the
// texture copies made on it (freed when the renderer goes with the context
// still there), and the GL names of copies dropped since the renderer last
// drew: a texture may drop its copy while another context is current (another
// renderer draws it), so the names are deleted when this renderer's context is.
class GlesContextLife {
public:
    bool alive = true;
    std::vector<GlesDeviceTexture*> copies;
    std::vector<GLuint> deadTextures, deadFramebuffers;

    void deleteDead() {
        if (!deadFramebuffers.empty()) glDeleteFramebuffers(GLsizei(deadFramebuffers.size()), deadFramebuffers.data());
        if (!deadTextures.empty()) glDeleteTextures(GLsizei(deadTextures.size()), deadTextures.data());
        deadFramebuffers.clear();
        deadTextures.clear();
    }

    void forget(GlesDeviceTexture* copy) {
        auto found = std::find(copies.begin(), copies.end(), copy);
        if (found == copies.end()) return;
        *found = copies.back();
        copies.pop_back();
    }
};

// A texture's copy: a GL texture, and for a render target its framebuffer.
class GlesDeviceTexture : public DeviceTexture {
public:
    GlesDeviceTexture(std::shared_ptr<GlesContextLife> life, PixelSize size, bool bgra)
        : life_(std::move(life)), size_(size), layout_(bgra ? GL_BGRA_EXT : GL_RGBA) {
        life_->copies.push_back(this);
    }
    ~GlesDeviceTexture() override {
        if (!life_->alive) return;  // the context took its objects with it
        if (framebuffer_) life_->deadFramebuffers.push_back(framebuffer_);
        if (texture_) life_->deadTextures.push_back(texture_);
        life_->forget(this);
    }

    void freeGlObjects() {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (texture_) glDeleteTextures(1, &texture_);
        framebuffer_ = texture_ = 0;
    }

    bool upload(const uint8_t* pixels, uint32_t format) override {
        const uint32_t wanted = layout_ == GL_BGRA_EXT ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
        std::vector<uint8_t> converted;
        if (format != wanted) {
            const int pitch = size_.width * 4;
            converted.resize(std::size_t(pitch) * std::size_t(size_.height));
            if (SDL_ConvertPixels(size_.width, size_.height, format, pixels, pitch, wanted, converted.data(),
                                  pitch) != 0) {
                Log::error("TEXTURE: cannot convert pixels for GL: %s", SDL_GetError());
                return false;
            }
            pixels = converted.data();
        }
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(layout_), size_.width, size_.height, 0, layout_, GL_UNSIGNED_BYTE,
                     pixels);
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) Log::error("TEXTURE: GL upload of %d x %d failed (0x%x)", size_.width, size_.height, error);
        return error == GL_NO_ERROR;
    }

    void setSmooth(bool smooth) override {
        const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }

    // An empty picture to draw into; false when no framebuffer can be made over it.
    bool makeTarget() {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(layout_), size_.width, size_.height, 0, layout_, GL_UNSIGNED_BYTE,
                     nullptr);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
        if (layout_ == GL_RGBA) return false;
        layout_ = GL_RGBA;  // BGRA pictures that cannot be drawn into on this device
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size_.width, size_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;

private:
    std::shared_ptr<GlesContextLife> life_;
    PixelSize size_;
    // GL_BGRA_EXT where the device takes it: the byte order prepared pictures
    // already have, and the one a software rasterizer draws fastest from.
    GLenum layout_;
};

// What one GL vertex carries: the target position, texture coordinates,
// straight-alpha colour, and the distances in pixels to up to four outline
// edges (kFar for edges that are not outline), interpolated to each fragment.
struct GlesRenderer::GlVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
    float edge[4];
};

namespace {

constexpr float kFar = 1.0e4f;
// More alternations of plain and anti-aliased triangles in one call than this go as one anti-aliased draw.
constexpr std::size_t kMostRuns = 6;
constexpr GLuint kPosition = 0, kTexCoord = 1, kColour = 2, kEdges = 3;

// SMOOTH: the polygons carry their distances to outline edges (anti-aliased);
// without it, plain triangles split pixels by their centres.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_colour;
uniform vec4 u_view;
varying vec2 v_texCoord;
varying vec4 v_colour;
#ifdef SMOOTH
attribute vec4 a_edges;
varying vec4 v_edges;
#endif
void main() {
    gl_Position = vec4(a_position * u_view.xy + u_view.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_colour = a_colour;
#ifdef SMOOTH
    v_edges = a_edges;
#endif
}
)";

// A pixel's coverage is the product over the outline edges of its centre's
// distance to each plus a half, clamped: the software rasterizer's rule.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_colour;
#ifdef SMOOTH
varying vec4 v_edges;
#endif
void main() {
#ifdef TEXTURED
    vec4 colour = texture2D(u_texture, v_texCoord) * v_colour;
#else
    vec4 colour = v_colour;
#endif
#ifdef SMOOTH
    vec4 cover = clamp(v_edges + 0.5, 0.0, 1.0);
    colour.a *= cover.x * cover.y * cover.z * cover.w;
#endif
    gl_FragColor = colour;
}
)";

// The engine's blend modes as GL blend states (straight alpha, see BlendMode).
struct BlendState {
    GLenum sourceColour, destinationColour, sourceAlpha, destinationAlpha;
};
constexpr BlendState kBlendStates[] = {
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},  // Normal
    {GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE},                                 // Additive
};

GLuint compile(GLenum kind, const char* prefix, const char* source) {
    const GLuint shader = glCreateShader(kind);
    const char* parts[] = {prefix, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::error("RENDER: GL ES shader does not compile: %s", log);
    glDeleteShader(shader);
    return 0;
}

GLuint link(const char* prefix) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, prefix, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, prefix, kFragmentShader);
    if (!vertex || !fragment) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColour, "a_colour");
    glBindAttribLocation(program, kEdges, "a_edges");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[512] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::error("RENDER: GL ES program does not link: %s", log);
    glDeleteProgram(program);
    return 0;
}

// A GL ES context is current: GL answers for its version only then.
bool glesContextCurrent() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        Log::error("RENDER: no GL context is current; the GL ES renderer needs one");
        return false;
    }
    if (std::strncmp(version, "OpenGL ES", 9) != 0) {
        Log::error("RENDER: the current GL context is not GL ES (%s)", version);
        return false;
    }
    return true;
}

bool validSize(int width, int height) {
    if (width >= 1 && height >= 1 && width <= Image::kMaxSide && height <= Image::kMaxSide) return true;
    Log::error("RENDER: GL ES output of %d x %d pixels refused (each side must be 1 to %d)", width, height,
               Image::kMaxSide);
    return false;
}

struct Point2 {
    float x, y;
};

// A line n . p + c = 0 with n of unit length, pointing into the polygon.
struct Line {
    float nx, ny, c;
    [[nodiscard]] float at(Point2 p) const { return nx * p.x + ny * p.y + c; }
};

Line lineThrough(const Vertex& a, const Vertex& b, Point2 inside) {
    float nx = a.y - b.y, ny = b.x - a.x;
    const float length = std::sqrt(nx * nx + ny * ny);
    nx /= length;
    ny /= length;
    Line line{nx, ny, -(nx * a.x + ny * a.y)};
    if (line.at(inside) < 0) line = Line{-nx, -ny, -line.c};
    return line;
}

// Where the lines a = -shiftA and b = -shiftB cross (the edges pushed outwards).
Point2 crossing(const Line& a, float shiftA, const Line& b, float shiftB, Point2 fallback) {
    const float det = a.nx * b.ny - a.ny * b.nx;
    if (std::fabs(det) < 1e-6f) return fallback;
    const float ra = -shiftA - a.c, rb = -shiftB - b.c;
    return Point2{(ra * b.ny - rb * a.ny) / det, (a.nx * rb - b.nx * ra) / det};
}

// A convex polygon of at most 4 corners cut by at most 4 lines.
struct Polygon {
    Point2 points[8];
    int count = 0;
};

// Keeps the part of `polygon` where axis (0: x, 1: y) times `sign` is at least `limit` times `sign`.
void clipAxis(Polygon& polygon, int axis, float limit, float sign) {
    Polygon kept;
    auto side = [&](Point2 p) { return ((axis == 0 ? p.x : p.y) - limit) * sign; };
    for (int i = 0; i < polygon.count; ++i) {
        const Point2 p = polygon.points[i], q = polygon.points[(i + 1) % polygon.count];
        const float sp = side(p), sq = side(q);
        if (sp >= 0 && kept.count < 8) kept.points[kept.count++] = p;
        if ((sp >= 0) != (sq >= 0) && kept.count < 8) {
            const float t = sp / (sp - sq);
            kept.points[kept.count++] = Point2{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        }
    }
    polygon = kept;
}

// Whether an outline edge leaves any pixel centre of the target partly
// covered: not when the whole target lies half a pixel or more inside it, nor
// when it runs along a pixel boundary (every centre is then half a pixel or
// more from it: wholly in or wholly out).
bool coversPartly(const Line& line, PixelSize target) {
    const float w = float(target.width), h = float(target.height);
    const float nearest = std::min({line.at({0.5f, 0.5f}), line.at({w - 0.5f, 0.5f}), line.at({0.5f, h - 0.5f}),
                                    line.at({w - 0.5f, h - 0.5f})});
    if (nearest >= 0.5f) return false;
    constexpr float kAligned = 1e-5f, kWhole = 1e-3f;
    const bool upright = std::fabs(line.ny) < kAligned, level = std::fabs(line.nx) < kAligned;
    if (!upright && !level) return true;
    const float at = std::fabs(line.c);  // the edge's x (upright) or y (level), the normal being a unit axis
    return std::fabs(at - std::round(at)) > kWhole;
}

uint8_t channel(float value) { return uint8_t(std::clamp(value + 0.5f, 0.0f, 255.0f)); }

// What a polygon with outline edges is drawn as, each piece convex and cut to
// the corners' box grown by half a pixel.
struct Pieces {
    Polygon polygons[5];
    int count = 0;
};

void keepCut(Pieces& pieces, Polygon polygon, const Vertex* c, int count) {
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int k = 1; k < count; ++k) {
        minX = std::min(minX, c[k].x);
        maxX = std::max(maxX, c[k].x);
        minY = std::min(minY, c[k].y);
        maxY = std::max(maxY, c[k].y);
    }
    clipAxis(polygon, 0, minX - 0.5f, 1.0f);
    clipAxis(polygon, 0, maxX + 0.5f, -1.0f);
    clipAxis(polygon, 1, minY - 0.5f, 1.0f);
    clipAxis(polygon, 1, maxY + 0.5f, -1.0f);
    if (polygon.count >= 3) pieces.polygons[pieces.count++] = polygon;
}

// Outline edges (shift 0.5) pushed half a pixel out: the pixels the software
// back-end draws partly covered. A shape outlined on every side shares no edge
// and goes out whole. Any other keeps its corners exactly as given, so a
// neighbour drawing a shared inner edge from the same two points leaves no
// pixel centre between them (pushing a corner along that edge would), and gets
// a fringe beyond each outline edge, out to where the pushed edge meets the
// lines of the edges beside it.
Pieces coveredPieces(const Vertex* c, int count, const Line* lines, const float* shift, bool outlinedAround) {
    Polygon exact, pushed;
    for (int k = 0; k < count; ++k) {
        const int before = (k + count - 1) % count;
        exact.points[k] = Point2{c[k].x, c[k].y};
        pushed.points[k] = crossing(lines[before], shift[before], lines[k], shift[k], exact.points[k]);
    }
    exact.count = pushed.count = count;
    Pieces pieces;
    keepCut(pieces, outlinedAround ? pushed : exact, c, count);
    if (outlinedAround) return pieces;
    for (int k = 0; k < count; ++k) {
        if (shift[k] == 0) continue;
        const int next = (k + 1) % count;
        Polygon fringe;
        fringe.points[0] = exact.points[k];
        fringe.points[1] = exact.points[next];
        fringe.points[2] = pushed.points[next];
        fringe.points[3] = pushed.points[k];
        fringe.count = 4;
        keepCut(pieces, fringe, c, count);
    }
    return pieces;
}

}  // namespace

// The four programs: [smooth][textured].
struct GlesRenderer::Programs {
    struct Program {
        GLuint name = 0;
        GLint view = -1;
        int viewSeen = -1;
    };
    Program programs[2][2];
    // The current target's pixels to clip space.
    float view[4] = {1, 1, 0, 0};
    int viewChanges = 0;
    GLuint current = 0;
    int blend = -1;  // -1: blending off (a copy), else the BlendMode
};

GlesRenderer::GlesRenderer() { setBackendName("gles2"); }

GlesRenderer::~GlesRenderer() { releaseContextObjects(); }

void GlesRenderer::releaseContextObjects() {
    releaseTargets();
    if (!life_) return;
    if (ready_) {
        life_->deleteDead();
        for (GlesDeviceTexture* copy : life_->copies) copy->freeGlObjects();
        for (auto& row : programs_->programs)
            for (auto& program : row) glDeleteProgram(program.name);
    }
    life_->copies.clear();
    life_->alive = false;
    life_.reset();
    programs_.reset();
    ready_ = false;
}

std::unique_ptr<GlesRenderer> GlesRenderer::createOnCurrentContext(int width, int height) {
    if (!validSize(width, height)) return nullptr;
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer());
    renderer->output_ = {width, height};
    if (!renderer->adoptCurrentContext()) return nullptr;
    Log::info("RENDER: GL ES renderer on %s, %d x %d%s%s", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              width, height, renderer->bgraTextures_ ? ", BGRA textures" : "",
              renderer->wideIndices_ ? ", 32-bit indices" : "");
    return renderer;
}

void GlesRenderer::setOutputSize(int width, int height) {
    if (!validSize(width, height)) return;
    output_ = {width, height};
    if (ready_ && !currentLevel().texture) {
        bindTarget(nullptr);
        applyClip();
    }
}

void GlesRenderer::abandonContext() {
    if (life_) {
        life_->alive = false;
        life_->copies.clear();
    }
    life_.reset();
    programs_.reset();
    ready_ = false;
    solid_.clear();
    solidIndices_.clear();
    fringe_.clear();
    runs_.clear();
    invalidateTextures();
    Log::info("RENDER: GL ES context abandoned; textures are made again on the next context");
}

bool GlesRenderer::adoptCurrentContext() {
    if (ready_) return true;
    if (!glesContextCurrent()) return false;
    life_ = std::make_shared<GlesContextLife>();
    if (!makeGlObjects()) {
        life_->alive = false;
        life_.reset();
        programs_.reset();
        return false;
    }
    ready_ = true;
    bindTarget(currentLevel().texture);
    applyClip();
    return true;
}

bool GlesRenderer::makeGlObjects() {
    programs_ = std::make_unique<Programs>();
    const char* const prefixes[2][2] = {{"", "#define TEXTURED 1\n"},
                                        {"#define SMOOTH 1\n", "#define SMOOTH 1\n#define TEXTURED 1\n"}};
    bool linked = true;
    for (int smooth = 0; smooth < 2; ++smooth)
        for (int textured = 0; textured < 2; ++textured) {
            Programs::Program& program = programs_->programs[smooth][textured];
            program.name = link(prefixes[smooth][textured]);
            linked = linked && program.name != 0;
            if (!program.name) continue;
            program.view = glGetUniformLocation(program.name, "u_view");
            glUseProgram(program.name);
            if (textured) glUniform1i(glGetUniformLocation(program.name, "u_texture"), 0);
            programs_->current = program.name;
        }
    if (!linked) {
        for (auto& row : programs_->programs)
            for (auto& program : row) glDeleteProgram(program.name);
        return false;
    }
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    outputFramebuffer_ = framebuffer;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glDisable(GL_BLEND);  // as Programs::blend starts
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    wideIndices_ = extensions && std::strstr(extensions, "GL_OES_element_index_uint");
    bgraTextures_ = extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);  // vertices come from client memory
    for (GLuint attribute : {kPosition, kTexCoord, kColour}) glEnableVertexAttribArray(attribute);
    return true;
}

void GlesRenderer::beginOutput() { life_->deleteDead(); }

bool GlesRenderer::currentTargetOpaque() const {
    const Texture* target = currentLevel().texture;
    return !target || target->isOpaque();
}

std::unique_ptr<DeviceTexture> GlesRenderer::makeDeviceTexture(const Texture& texture) {
    const PixelSize size = texture.getPixelSize();
    auto copy = std::make_unique<GlesDeviceTexture>(life_, size, bgraTextures_);
    glGenTextures(1, &copy->texture_);
    glBindTexture(GL_TEXTURE_2D, copy->texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    copy->setSmooth(texture.isSmooth());
    if (!texture.isRenderTarget()) return copy;

    if (copy->makeTarget()) {
        // A new target is transparent (an opaque one black), as on the software back-end.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, texture.isOpaque() ? 1.0f : 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        Log::error("RENDER: a %d x %d GL ES render target is incomplete", size.width, size.height);
        copy.reset();
    }
    bindTarget(currentLevel().texture);
    applyClip();
    return copy;
}

bool GlesRenderer::bindTarget(Texture* target) {
    PixelSize size = output_;
    GLuint framebuffer = GLuint(outputFramebuffer_);
    if (target) {
        auto* copy = static_cast<GlesDeviceTexture*>(target->getDeviceCopy(*this));
        if (!copy) {
            Log::error("RENDER: pushTarget failed: no GL ES framebuffer for the target");
            return false;
        }
        framebuffer = copy->framebuffer_;
        size = target->getPixelSize();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.width, size.height);
    // A target's row 0 is its first texture row (v = 0, the top); the output's is at the bottom.
    const float flip = target ? 1.0f : -1.0f;
    const float view[4] = {2.0f / float(size.width), flip * 2.0f / float(size.height), -1.0f, -flip};
    std::copy(view, view + 4, programs_->view);
    ++programs_->viewChanges;
    // Opaque targets and the output keep alpha 1 with no mask (a masked write
    // costs a read on a software rasterizer): cleared to 1, they are only
    // copied onto opaquely or blended, which keeps 1.
    return true;
}

void GlesRenderer::applyClip() {
    const TargetLevel& level = currentLevel();
    if (!level.clipped) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const PixelSize size = getTargetSize();
    const PixelRect& clip = level.clip;
    const int y = level.texture ? clip.y : size.height - clip.y - clip.height;
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip.x, y, clip.width, clip.height);
}

void GlesRenderer::clearTarget(Color4B color) {
    const bool opaque = currentTargetOpaque();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(float(color.r) / 255.0f, float(color.g) / 255.0f, float(color.b) / 255.0f,
                 opaque ? 1.0f : float(color.a) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    applyClip();
}

void GlesRenderer::addPolygon(const Vertex* c, int count, unsigned outline) {
    for (int k = 0; k < count; ++k)
        if (!std::isfinite(c[k].x) || !std::isfinite(c[k].y) || !std::isfinite(c[k].u) || !std::isfinite(c[k].v))
            return;
    const float area = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (c[1].y - c[0].y);
    if (!(std::fabs(area) > 1e-6f)) return;

    Point2 centre{0, 0};
    for (int k = 0; k < count; ++k) {
        centre.x += c[k].x / float(count);
        centre.y += c[k].y / float(count);
    }
    Line lines[4];
    float shift[4] = {0, 0, 0, 0};
    for (int k = 0; k < count; ++k) {
        lines[k] = lineThrough(c[k], c[(k + 1) % count], centre);
        if (((outline >> k) & 1u) && !coversPartly(lines[k], targetSize_)) outline &= ~(1u << k);
        if ((outline >> k) & 1u) shift[k] = 0.5f;
    }
    if (outline == 0) {  // every pixel wholly in or out: split by centres, as the software back-end does
        addPlain(c, count);
        return;
    }

    // Every attribute is the affine function through the first three corners.
    auto glVertex = [&](Point2 p) {
        const float l1 = ((p.x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (p.y - c[0].y)) / area;
        const float l2 = ((c[1].x - c[0].x) * (p.y - c[0].y) - (p.x - c[0].x) * (c[1].y - c[0].y)) / area;
        auto mix = [&](float a0, float a1, float a2) { return a0 + l1 * (a1 - a0) + l2 * (a2 - a0); };
        GlVertex out{};
        out.x = p.x;
        out.y = p.y;
        out.u = mix(c[0].u, c[1].u, c[2].u);
        out.v = mix(c[0].v, c[1].v, c[2].v);
        out.r = channel(mix(c[0].r, c[1].r, c[2].r));
        out.g = channel(mix(c[0].g, c[1].g, c[2].g));
        out.b = channel(mix(c[0].b, c[1].b, c[2].b));
        out.a = channel(mix(c[0].a, c[1].a, c[2].a));
        for (int k = 0; k < 4; ++k) out.edge[k] = (k < count && ((outline >> k) & 1u)) ? lines[k].at(p) : kFar;
        return out;
    };
    const std::size_t start = fringe_.size();
    const Pieces pieces = coveredPieces(c, count, lines, shift, outline == (1u << count) - 1);
    for (int n = 0; n < pieces.count; ++n) {
        const Polygon& piece = pieces.polygons[n];
        const GlVertex first = glVertex(piece.points[0]);
        GlVertex previous = glVertex(piece.points[1]);
        for (int i = 2; i < piece.count; ++i) {
            const GlVertex next = glVertex(piece.points[i]);
            fringe_.insert(fringe_.end(), {first, previous, next});
            previous = next;
        }
    }
    // The pieces join the run only here: triangles left outside every run are never drawn.
    if (fringe_.size() > start) extendRun(true);
}

void GlesRenderer::addPlain(const Vertex* c, int count) {
    const auto first = uint32_t(solid_.size());
    solid_.insert(solid_.end(), c, c + count);
    for (int k = 2; k < count; ++k)
        solidIndices_.insert(solidIndices_.end(), {first, first + uint32_t(k - 1), first + uint32_t(k)});
    extendRun(false);
}

bool GlesRenderer::drawMesh(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount, const uint8_t* outlineEdges, BlendMode mode) {
    startBatch();
    // Inner triangles index the mesh's own vertices; outline ones are cut anew.
    solid_.assign(vertices, vertices + vertexCount);
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int corner[3] = {indices ? indices[i] : i, indices ? indices[i + 1] : i + 1,
                               indices ? indices[i + 2] : i + 2};
        const unsigned outline = outlineEdges ? outlineEdges[i / 3] & 0x7u : 0u;
        if (outline == 0) {
            for (int k : corner) solidIndices_.push_back(uint32_t(k));
            extendRun(false);
            continue;
        }
        const Vertex triangle[3] = {vertices[corner[0]], vertices[corner[1]], vertices[corner[2]]};
        addPolygon(triangle, 3, outline);
    }
    return flush(texture, mode);
}

bool GlesRenderer::drawQuadList(const Texture* texture, const Vertex* corners, int quadCount, BlendMode mode) {
    startBatch();
    for (int q = 0; q < quadCount; ++q) {
        const Vertex* c = corners + q * 4;
        if (isParallelogram(c) && uniformColour(c)) {
            addPolygon(c, 4, 0xF);
            continue;
        }
        const Vertex first[3] = {c[0], c[1], c[2]}, second[3] = {c[0], c[2], c[3]};
        addPolygon(first, 3, kFirstHalfOutline);
        addPolygon(second, 3, kSecondHalfOutline);
    }
    return flush(texture, mode);
}

void GlesRenderer::startBatch() {
    solid_.clear();
    solidIndices_.clear();
    fringe_.clear();
    runs_.clear();
    targetSize_ = getTargetSize();
}

void GlesRenderer::useProgram(bool smooth, bool textured) {
    Programs& p = *programs_;
    Programs::Program& program = p.programs[smooth][textured];
    if (p.current != program.name) {
        glUseProgram(program.name);
        p.current = program.name;
    }
    if (program.viewSeen != p.viewChanges) {
        glUniform4fv(program.view, 1, p.view);
        program.viewSeen = p.viewChanges;
    }
}

void GlesRenderer::useBlend(int blend) {
    Programs& p = *programs_;
    if (p.blend == blend) return;
    if (blend < 0) {
        glDisable(GL_BLEND);
    } else {
        if (p.blend < 0) glEnable(GL_BLEND);
        const BlendState& state = kBlendStates[blend];
        glBlendFuncSeparate(state.sourceColour, state.destinationColour, state.sourceAlpha, state.destinationAlpha);
    }
    p.blend = blend;
}

void GlesRenderer::extendRun(bool smooth) {
    const std::size_t end = smooth ? fringe_.size() : solidIndices_.size();
    if (!runs_.empty() && runs_.back().smooth == smooth) {
        runs_.back().end = end;
        return;
    }
    std::size_t begin = 0;
    for (auto run = runs_.rbegin(); run != runs_.rend(); ++run)
        if (run->smooth == smooth) {
            begin = run->end;
            break;
        }
    runs_.push_back(Run{smooth, begin, end});
}

void GlesRenderer::pointAt(const Vertex* vertices) {
    constexpr GLsizei stride = sizeof(Vertex);
    const char* base = reinterpret_cast<const char*>(vertices);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, x));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, u));
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(Vertex, r));
}

void GlesRenderer::drawSmooth(const GlVertex* vertices, std::size_t count) {
    constexpr GLsizei stride = sizeof(GlVertex);
    const char* base = reinterpret_cast<const char*>(vertices);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(GlVertex, x));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(GlVertex, u));
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(GlVertex, r));
    glEnableVertexAttribArray(kEdges);
    glVertexAttribPointer(kEdges, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(GlVertex, edge));
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(count));
    glDisableVertexAttribArray(kEdges);
    countDeviceDraw();
}

bool GlesRenderer::flush(const Texture* texture, BlendMode mode) {
    if (texture) {
        auto* copy = static_cast<GlesDeviceTexture*>(texture->getDeviceCopy(*this));
        if (!copy) return false;
        glBindTexture(GL_TEXTURE_2D, copy->texture_);
    }
    // Opaque pixels drawn Normal replace what is beneath: the same as blending, cheaper.
    bool copies = mode == BlendMode::Normal && (!texture || texture->isOpaque());
    for (uint32_t i : solidIndices_) copies = copies && solid_[i].a == 255;
    const bool textured = texture != nullptr;
    if (runs_.size() <= kMostRuns) {
        // Plain and anti-aliased triangles in the order they came, a GL draw for each run of one kind.
        for (const Run& run : runs_) {
            useProgram(run.smooth, textured);
            useBlend(run.smooth || !copies ? int(mode) : -1);
            if (run.smooth) {
                drawSmooth(fringe_.data() + run.begin, run.end - run.begin);
            } else {
                pointAt(solid_.data());
                drawSolidIndices(run.begin, run.end - run.begin);
            }
        }
    } else {
        // The kinds alternate too often: every triangle anti-aliased, in one draw.
        ordered_.clear();
        for (const Run& run : runs_) {
            if (run.smooth) {
                ordered_.insert(ordered_.end(), fringe_.begin() + long(run.begin), fringe_.begin() + long(run.end));
                continue;
            }
            for (std::size_t k = run.begin; k < run.end; ++k) {
                const Vertex& v = solid_[solidIndices_[k]];
                ordered_.push_back(GlVertex{v.x, v.y, v.u, v.v, v.r, v.g, v.b, v.a, {kFar, kFar, kFar, kFar}});
            }
        }
        useProgram(true, textured);
        useBlend(int(mode));
        drawSmooth(ordered_.data(), ordered_.size());
    }
    solid_.clear();
    solidIndices_.clear();
    fringe_.clear();
    runs_.clear();
    return true;
}

void GlesRenderer::drawSolidIndices(std::size_t begin, std::size_t count) {
    countDeviceDraw();
    const uint32_t* indices = solidIndices_.data() + begin;
    if (wideIndices_) {
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, indices);
        return;
    }
    // GL ES 2 without 32-bit indices: 16-bit ones while the vertices allow, else the corners in turn.
    if (solid_.size() <= 0xFFFF) {
        shortIndices_.assign(indices, indices + count);
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_SHORT, shortIndices_.data());
        return;
    }
    std::vector<Vertex> corners;
    corners.reserve(count);
    for (std::size_t k = 0; k < count; ++k) corners.push_back(solid_[indices[k]]);
    pointAt(corners.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(count));
}

Image GlesRenderer::readTarget() {
    const PixelSize size = getTargetSize();
    Image image(size.width, size.height);
    if (image.isEmpty()) return {};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.getPixels());
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        Log::error("RENDER: readPixels of %d x %d failed (GL 0x%x)", size.width, size.height, error);
        return {};
    }
    uint8_t* pixels = image.getPixels();
    const std::size_t row = std::size_t(size.width) * 4;
    if (!currentLevel().texture) {  // GL's rows go bottom-up on the output
        std::vector<uint8_t> swap(row);
        for (int y = 0; y < size.height / 2; ++y) {
            uint8_t* top = pixels + std::size_t(y) * row;
            uint8_t* bottom = pixels + std::size_t(size.height - 1 - y) * row;
            std::memcpy(swap.data(), top, row);
            std::memcpy(top, bottom, row);
            std::memcpy(bottom, swap.data(), row);
        }
    }
    if (currentTargetOpaque())
        for (std::size_t i = 3; i < image.getByteCount(); i += 4) pixels[i] = 255;
    return image;
}

void GlesRenderer::finishFrame() { glFlush(); }

}  // namespace vesu
