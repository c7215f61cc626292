/*
 * Turns a draw list into GL calls and owns the programs, buffers and textures they need. Draw
 * sends loose triangles to the stream buffers, has Place settle where kept meshes are drawn from,
 * then walks the batches in order, gathering kept meshes in run_ and direct_ and emptying both
 * before a loose batch, so later things lie on top. A pass runs BeginPass, Draw, EndPass; its
 * number tells which meshes stood still and which can go. bound_ and current_ mirror the context's
 * bindings, so code that binds past Bind or Use must keep them true.
 */
#include "engine/render/gl_device.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// Link gives the attributes these same slots in each program, so the pointers set by Bind stay
// good when the program changes.
constexpr GLuint kPosition = 0, kColor = 1, kUv = 2;

const char* const kVertexShader = R"(
attribute vec2 aPosition;
attribute vec4 aColor;
attribute vec2 aUv;
uniform vec3 uToClipX;
uniform vec3 uToClipY;
varying vec4 vColor;
varying vec2 vUv;
void main() {
  vec3 p = vec3(aPosition, 1.0);
  gl_Position = vec4(dot(uToClipX, p), dot(uToClipY, p), 0.0, 1.0);
  vColor = aColor;
  vUv = aUv;
}
)";

// Also the fragment stage of the chunk program, whose vertex stage passes on no vUv, so this
// shader must not read one.
const char* const kPlainShader = R"(
varying vec4 vColor;
void main() {
  gl_FragColor = vColor;
}
)";

// Kept meshes drawn together: a vertex's texture x is its mesh's place in the call, which
// picks that mesh's rows of the map to clip space (the same map the one-mesh shader gets).
const char* const kChunkedVertexShader = R"(
attribute vec2 aPosition;
attribute vec4 aColor;
attribute vec2 aUv;
uniform vec4 uMoves[MOVES];
varying vec4 vColor;
void main() {
  int i = 2 * int(aUv.x + 0.5);
  vec3 p = vec3(aPosition, 1.0);
  gl_Position = vec4(dot(uMoves[i].xyz, p), dot(uMoves[i + 1].xyz, p), 0.0, 1.0);
  vColor = aColor;
}
)";

// The vertex stage's uniform vectors where the driver does not say (the least OpenGL ES 2
// promises), those left to the driver, and the most meshes one call draws.
constexpr int kLeastUniformVectors = 128, kSpareUniformVectors = 8, kMostChunkMeshes = 64;
// Desktop GL may know only the second name, which counts single floats: four make one vector.
constexpr GLenum kMaxVertexUniformVectors = 0x8DFB, kMaxVertexUniformComponents = 0x8B4A;

// SDL's renderer modulates a texture by the vertex colour the same way.
const char* const kTexturedShader = R"(
uniform sampler2D uTexture;
varying vec4 vColor;
varying vec2 vUv;
void main() {
  gl_FragColor = texture2D(uTexture, vUv) * vColor;
}
)";

// A still layer holds premultiplied colour; its coordinates are texel centres, read at the
// highest precision the fragment stage has (a phone's medium one is too coarse for a
// whole screen's width).
const char* const kLayeredShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#endif
uniform sampler2D uTexture;
varying vec2 vUv;
void main() {
  gl_FragColor = texture2D(uTexture, vUv);
}
)";

}  // namespace

std::unique_ptr<GlDevice> GlDevice::Create(bool es, std::string& error) {
  std::unique_ptr<GlDevice> device(new GlDevice());
  if (!device->Build(es, error)) return nullptr;
  return device;
}

// Blending, depth, culling and the attribute arrays are set here once, and the drawing methods
// count on finding them so. On failure the caller drops the half-built device, whose ids are still
// 0 for whatever was not made.
bool GlDevice::Build(bool es, std::string& error) {
  if (!gl_.Load()) {
    error = "the GL context lacks entry points the drawing needs";
    return false;
  }
  // GetString may give null, from which no std::string can be made.
  auto text = [&](GLenum name) {
    const GLubyte* s = gl_.GetString(name);
    return std::string(s ? reinterpret_cast<const char*>(s) : "");
  };
  // Bands of long strokes pass 65,536 vertices: indices are 32-bit (core in desktop GL and
  // ES 3, an extension every WebGL 1 browser has).
  std::string version = text(GL_VERSION);
  description_ = version + ", " + text(GL_RENDERER);
  // The added spaces make the search match a whole name, also at either end of the list, and not
  // the start of a longer one.
  if (es && version.rfind("OpenGL ES 3", 0) != 0 &&
      (" " + text(GL_EXTENSIONS) + " ").find(" GL_OES_element_index_uint ") == std::string::npos) {
    error = "no 32-bit indices (GL_OES_element_index_uint) on " + version;
    return false;
  }
  // The version has to come before everything else in a shader. ES fragment shaders have no
  // default precision for floats, while GLSL 1.20 does not know the precision statement.
  prelude_ = es ? "#version 100\nprecision mediump float;\n" : "#version 120\n";
  // Room for two vectors a mesh in one call.
  GLint vectors = 0;
  // A name the driver does not know leaves the variable at 0, which leads to the second question
  // and, if that fails too, to the least count.
  gl_.GetIntegerv(kMaxVertexUniformVectors, &vectors);
  if (vectors <= 0) {
    GLint components = 0;  // desktop GL without the ES 2 names
    gl_.GetIntegerv(kMaxVertexUniformComponents, &components);
    vectors = components / 4;
  }
  if (vectors < kLeastUniformVectors) vectors = kLeastUniformVectors;
  // With 128 vectors this is (128 - 8) / 2 = 60 meshes; from 136 vectors on, the limit of 64
  // holds.
  chunkRoom_ = std::min(kMostChunkMeshes, (vectors - kSpareUniformVectors) / 2);
  plain_.vertex = textured_.vertex = layered_.vertex = kVertexShader;
  plain_.fragment = chunked_.fragment = kPlainShader;
  textured_.fragment = kTexturedShader;
  layered_.fragment = kLayeredShader;
  // Kept in a member because the program holds only a pointer to the text and is linked later, on
  // first use. With room for 60 meshes MOVES is 120.
  chunkedVertex_ = "#define MOVES " + std::to_string(2 * chunkRoom_) + "\n" + kChunkedVertexShader;
  chunked_.vertex = chunkedVertex_.c_str();
  // Every frame draws with these two, so a context that cannot build them is not used;
  // the others are made when first drawn with: each costs a software driver milliseconds
  // the first frame need not wait for.
  if (!Link(plain_, error) || !Link(textured_, error)) return false;
  gl_.GenBuffers(1, &streamVertices_);
  gl_.GenBuffers(1, &streamIndices_);
  gl_.GenBuffers(1, &quadVertices_);
  gl_.GenBuffers(1, &quadIndices_);
  // Two triangles that share the diagonal from 0 to 2, so the quad's corners have to be stored in
  // order around it.
  const GLuint quad[6] = {0, 1, 2, 0, 2, 3};
  // Bound without Bind, which is harmless here: bound_ is still 0, so the first Bind sets both
  // buffers.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  // Drawing order alone decides what covers what, and a move that mirrors a mesh turns its winding
  // round, so neither depth nor facing may drop a triangle.
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  // SDL's blend mode: colour over what is there by alpha; alpha accumulates.
  gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The one texture unit in use; Link points uTexture at it.
  gl_.ActiveTexture(GL_TEXTURE0);
  for (GLuint a : {kPosition, kColor, kUv}) gl_.EnableVertexAttribArray(a);
  return true;
}

// On success the program is left in use and current_ says so; on failure its id is 0 and error
// holds the reason.
bool GlDevice::Link(Program& program, std::string& error) {
  auto compile = [&](GLenum kind, const char* source) -> GLuint {
    GLuint shader = gl_.CreateShader(kind);
    std::string full = prelude_ + source;
    const GLchar* src = full.c_str();
    gl_.ShaderSource(shader, 1, &src, nullptr);
    gl_.CompileShader(shader);
    GLint ok = 0;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      // Filled with zeros, so it reads as a string even if the driver writes nothing; a longer log
      // is cut.
      char log[512] = {};
      gl_.GetShaderInfoLog(shader, sizeof log, nullptr, log);
      error = std::string("a shader does not compile: ") + log;
      gl_.DeleteShader(shader);
      return 0;
    }
    return shader;
  };
  // Set before the outcome is known, so that Ready does not compile a failing program again every
  // frame.
  program.tried = true;
  GLuint vs = compile(GL_VERTEX_SHADER, program.vertex);
  // After a failed vertex stage the fragment stage is not tried, which keeps the first reason in
  // error.
  GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, program.fragment) : 0;
  if (!fs) {
    if (vs) gl_.DeleteShader(vs);
    return false;
  }
  program.id = gl_.CreateProgram();
  gl_.AttachShader(program.id, vs);
  gl_.AttachShader(program.id, fs);
  // Slots take effect only at the next link, so they are bound before it.
  gl_.BindAttribLocation(program.id, kPosition, "aPosition");
  gl_.BindAttribLocation(program.id, kColor, "aColor");
  gl_.BindAttribLocation(program.id, kUv, "aUv");
  gl_.LinkProgram(program.id);
  // An attached shader is only marked here; GL frees it together with the program.
  gl_.DeleteShader(vs);
  gl_.DeleteShader(fs);
  GLint ok = 0;
  gl_.GetProgramiv(program.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    gl_.GetProgramInfoLog(program.id, sizeof log, nullptr, log);
    error = std::string("the shaders do not link: ") + log;
  }
  // The chunk program's uniform array must be there whole.
  for (int i = 0; ok && &program == &chunked_ && i < 2 * chunkRoom_; ++i) {
    // Each element is asked for by name, because GL ES 2 does not promise that neighbours in an
    // array have neighbouring locations.
    const std::string name = "uMoves[" + std::to_string(i) + "]";
    program.moves.push_back(gl_.GetUniformLocation(program.id, name.c_str()));
    if (program.moves.back() < 0) {
      error = "the shader that draws kept meshes together lost " + name;
      ok = 0;
    }
  }
  if (!ok) {
    gl_.DeleteProgram(program.id);
    // Ready, programsLinked and the destructor all read 0 as no program.
    program.id = 0;
    return false;
  }
  // A uniform the program lacks, such as these two in the chunk program, gives -1.
  program.toClipX = gl_.GetUniformLocation(program.id, "uToClipX");
  program.toClipY = gl_.GetUniformLocation(program.id, "uToClipY");
  gl_.UseProgram(program.id);
  // UseProgram was called directly, so current_ must follow, or Use could skip a switch that is
  // needed. The sampler below is set on the program in use.
  current_ = &program;
  gl_.Uniform1i(gl_.GetUniformLocation(program.id, "uTexture"), 0);
  return true;
}

// The first call links, later ones repeat the remembered result, so the warning comes once.
// Linking may change the program in use in the middle of a frame; current_ follows.
bool GlDevice::Ready(Program& program) {
  if (program.tried) return program.id != 0;
  std::string error;
  if (Link(program, error)) return true;
  Log::Warning(error + "; drawn without it");
  return false;
}

GlDevice::~GlDevice() {
  if (!gl_.DeleteBuffers) return;  // never built
  DropLayers();
  DropChunks();
  for (auto& [serial, m] : meshes_) DropOwn(m);
  if (streamVertices_) gl_.DeleteBuffers(1, &streamVertices_);
  if (streamIndices_) gl_.DeleteBuffers(1, &streamIndices_);
  for (unsigned* b : {&quadVertices_, &quadIndices_})
    if (*b) gl_.DeleteBuffers(1, b);
  for (Program* p : {&plain_, &textured_, &layered_, &chunked_})
    if (p->id) gl_.DeleteProgram(p->id);
  DropOffscreen();
}

// Sizes below 1 become 1, since ToClip divides by them. An off-screen texture does not change with
// this; UseOffscreen makes a new one.
void GlDevice::SetSize(int width, int height) {
  width = width > 0 ? width : 1;
  height = height > 0 ? height : 1;
  if (width != width_ || height != height_) DropLayers();  // made for the old size
  width_ = width;
  height_ = height;
  gl_.Viewport(0, 0, width_, height_);
}

// Drawing returns to the context's own framebuffer. The ids go back to 0, so a second call does
// nothing.
void GlDevice::DropOffscreen() {
  if (framebuffer_) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.DeleteFramebuffers(1, &framebuffer_);
  }
  if (colorBuffer_) gl_.DeleteTextures(1, &colorBuffer_);
  framebuffer_ = colorBuffer_ = 0;
}

// SetSize comes before the texture is made, because the texture takes the size it has corrected.
// If the framebuffer is not complete, drawing is back on the context's own, but the new size
// stays.
bool GlDevice::UseOffscreen(int width, int height) {
  DropOffscreen();
  SetSize(width, height);
  gl_.GenTextures(1, &colorBuffer_);
  gl_.BindTexture(GL_TEXTURE_2D, colorBuffer_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default filter expects mipmaps, and this texture has none.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl_.GenFramebuffers(1, &framebuffer_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorBuffer_, 0);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    DropOffscreen();
    return false;
  }
  return true;
}

void GlDevice::Clear(SDL_Color paper, SDL_Color bars, const SDL_Rect (&outside)[4]) {
  auto color = [&](SDL_Color c) { gl_.ClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); };
  // Clearing obeys the scissor, so a clip left over from earlier drawing would keep the paper from
  // the rest of the framebuffer.
  gl_.Disable(GL_SCISSOR_TEST);
  color(paper);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  color(bars);
  for (const SDL_Rect& bar : outside)
    if (bar.w > 0 && bar.h > 0) {
      // A bar is a clear limited by the scissor, which needs no program, buffer or blending.
      Clip(&bar);
      gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
  gl_.Disable(GL_SCISSOR_TEST);
}

// Width and height must not be negative: GL refuses such a box and keeps the one before.
void GlDevice::Clip(const SDL_Rect* clip) {
  clipped_ = clip != nullptr;
  if (!clip) {
    gl_.Disable(GL_SCISSOR_TEST);
    return;
  }
  clip_ = *clip;
  gl_.Enable(GL_SCISSOR_TEST);
  // GL counts the scissor's y from the bottom: in a framebuffer 100 high, a rectangle at y 10 with
  // height 20 starts at 100 - 10 - 20 = 70.
  gl_.Scissor(clip->x, height_ - clip->y - clip->h, clip->w, clip->h);
}

// For programs with the two row uniforms, not the chunk program, which takes its moves from an
// array. The rows are sent on each call even when the program stays, since the move or the size
// may differ.
void GlDevice::Use(const Program& program, const Affine2& move) {
  if (current_ != &program) {
    gl_.UseProgram(program.id);
    current_ = &program;
  }
  float rows[8];
  ToClip(move, rows);
  gl_.Uniform3f(program.toClipX, rows[0], rows[1], rows[2]);
  gl_.Uniform3f(program.toClipY, rows[4], rows[5], rows[6]);
}

// Writes eight floats, padded so that they also fit an array of vec4. With no move and a target of
// 200 by 100, the point (150, 25) becomes x = 150 * 0.01 - 1 = 0.5 and y = 25 * -0.02 + 1 = 0.5.
void GlDevice::ToClip(const Affine2& move, float* rows) const {
  // Target pixels (top-left origin) to clip space, after the move.
  float sx = 2.0f / static_cast<float>(width_), sy = -2.0f / static_cast<float>(height_);
  const float x[4] = {sx * move.ex.x, sx * move.ey.x, sx * move.origin.x - 1.0f, 0};
  const float y[4] = {sy * move.ex.y, sy * move.ey.y, sy * move.origin.y + 1.0f, 0};
  std::copy(x, x + 4, rows);
  std::copy(y, y + 4, rows + 4);
}

// Only the vertex buffer is compared, so a vertex buffer must always come with the same index
// buffer. Whoever binds buffers directly sets bound_ to 0, so that the next call does its full
// work.
void GlDevice::Bind(unsigned vertices, unsigned indices) {
  if (bound_ == vertices) return;
  // The attribute pointers take the array buffer bound at the time they are set, so this has to
  // come first.
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertices);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  constexpr GLsizei stride = sizeof(SDL_Vertex);
  gl_.VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SDL_Vertex, position)));
  // Colour bytes are normalised: 255 reaches the shader as 1.0.
  gl_.VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(SDL_Vertex, color)));
  gl_.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SDL_Vertex, tex_coord)));
  bound_ = vertices;
}

// The reference holds until EndPass erases the mesh: entries of an unordered_map do not move when
// others are added.
GlDevice::KeptMesh& GlDevice::Keep(const DrawList::Mesh& mesh) {
  auto [it, made] = meshes_.try_emplace(mesh.serial);
  KeptMesh& m = it->second;
  // An equal version is taken as equal content without looking, so any change to a mesh needs a
  // new version.
  if (!made && m.version == mesh.version) return m;
  // Only the part the mesh did not keep is new, when these buffers hold the version before.
  const bool tail = !made && m.vertices && m.version + 1 == mesh.version;
  // With 280 of 300 vertices kept, only the last 20 are looked at and the old bounds are widened.
  // They can thus be larger than the mesh after vertices at its end were replaced; a full rewrite
  // starts them afresh.
  const size_t from = tail ? mesh.kept.vertices : 0;
  if (!tail && !mesh.vertices.empty())
    m.low = m.high = {mesh.vertices[0].position.x, mesh.vertices[0].position.y};
  for (size_t i = from; i < mesh.vertices.size(); ++i) {
    const SDL_FPoint& p = mesh.vertices[i].position;
    m.low = {std::min(m.low.x, p.x), std::min(m.low.y, p.y)};
    m.high = {std::max(m.high.x, p.x), std::max(m.high.y, p.y)};
  }
  m.version = mesh.version;
  // A mesh first seen goes into a chunk at once; one that changed draws from buffers of
  // its own until it has stayed as it is for a while.
  if (made) return m;
  // Keeps Draw from counting the mesh as still in this pass.
  m.changedPass = pass_;
  UploadOwn(m, mesh, tail);
  return m;
}

// The index buffer holds the solid triangles from 0 and the rim from solidRoom on, so either can
// grow without moving the other. A first upload of 90 solid indices makes room for 180, and the
// rim starts at byte 720.
void GlDevice::UploadOwn(KeptMesh& m, const DrawList::Mesh& mesh, bool tail) {
  const size_t vertices = mesh.vertices.size(), solid = mesh.indices.size(), rim = mesh.rim.size();
  if (!m.vertices || vertices > m.vertexRoom || solid > m.solidRoom || rim > m.rimRoom) {
    // Room to grow: twice what it needs now, so a growing stroke is seldom moved.
    if (!m.vertices) {
      gl_.GenBuffers(1, &m.vertices);
      gl_.GenBuffers(1, &m.indices);
    }
    // One part that outgrows its room enlarges all three: 201 vertices in a room of 200 make it
    // 402, and the index rooms at least double as well.
    m.vertexRoom = std::max(2 * m.vertexRoom, 2 * vertices);
    m.solidRoom = std::max(2 * m.solidRoom, 2 * solid);
    m.rimRoom = std::max(2 * m.rimRoom, 2 * rim);
    // Makes Bind act in any case, so the storage below is made for this mesh's pair of buffers.
    bound_ = 0;
    Bind(m.vertices, m.indices);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertexRoom * sizeof(SDL_Vertex)),
                   nullptr, GL_DYNAMIC_DRAW);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>((m.solidRoom + m.rimRoom) * sizeof(int)), nullptr,
                   GL_DYNAMIC_DRAW);
    // The new storage holds nothing yet, so the kept part has to be written too.
    tail = false;
  }
  bound_ = 0;
  Bind(m.vertices, m.indices);
  auto put = [&](GLenum target, size_t at, const void* data, size_t bytes) {
    if (bytes == 0) return;
    gl_.BufferSubData(target, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
    ownWriting_ += bytes;
  };
  // Without a tail nothing counts as kept, and the writes below cover the whole mesh.
  const DrawList::Mesh::Kept keep = tail ? mesh.kept : DrawList::Mesh::Kept{};
  // The kept counts must not exceed the mesh's own, or these unsigned differences wrap. With 280
  // of 300 vertices kept, 20 vertices of 20 bytes go to byte 5600.
  put(GL_ARRAY_BUFFER, keep.vertices * sizeof(SDL_Vertex), mesh.vertices.data() + keep.vertices,
      (vertices - keep.vertices) * sizeof(SDL_Vertex));
  put(GL_ELEMENT_ARRAY_BUFFER, keep.indices * sizeof(int), mesh.indices.data() + keep.indices,
      (solid - keep.indices) * sizeof(int));
  put(GL_ELEMENT_ARRAY_BUFFER, (m.solidRoom + keep.rim) * sizeof(int), mesh.rim.data() + keep.rim,
      (rim - keep.rim) * sizeof(int));
  m.solidCount = static_cast<int>(solid);
  m.rimCount = static_cast<int>(rim);
}

// GL may give a deleted buffer's number to a new one; with bound_ left as it was, Bind would then
// skip setting the new buffer up.
void GlDevice::DropOwn(KeptMesh& m) {
  if (!m.vertices) return;
  if (bound_ == m.vertices) bound_ = 0;
  gl_.DeleteBuffers(1, &m.vertices);
  gl_.DeleteBuffers(1, &m.indices);
  m.vertices = m.indices = 0;
  m.vertexRoom = m.solidRoom = m.rimRoom = 0;
}

void GlDevice::Draw(const DrawList& list) {
  static_assert(sizeof(int) == sizeof(GLuint));
  const auto& vertices = list.vertices();
  const auto& indices = list.indices();
  if (!indices.empty()) {
    // The stream is made anew each time: the old contents are let go, not waited for.
    gl_.BindBuffer(GL_ARRAY_BUFFER, streamVertices_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices_);
    // The stream was bound without attribute pointers, so the next Bind must not be skipped.
    bound_ = 0;
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SDL_Vertex)),
                   vertices.data(), GL_STREAM_DRAW);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(int)),
                   indices.data(), GL_STREAM_DRAW);
  }
  // Has to run before the loop, which reads placements_ by batch number.
  Place(list);
  // The stream's vertices are in target pixels already and need no move.
  const Affine2 none;
  auto drawDirect = [&] {
    DrawMeshes(direct_);
    direct_.clear();
  };
  // A still run long enough is shown from a layer; a shorter one is drawn with the meshes
  // around it.
  auto endRun = [&] {
    // With kLayerMeshes at 4, a run of three joins direct_ and a run of four goes to DrawRun. What
    // waits in direct_ came earlier in the list, so it is drawn first.
    if (run_.size() >= kLayerMeshes) {
      drawDirect();
      DrawRun(run_);
    } else {
      direct_.insert(direct_.end(), run_.begin(), run_.end());
    }
    run_.clear();
  };
  const auto& batches = list.batches();
  for (size_t i = 0; i < batches.size(); ++i) {
    const DrawList::Batch& b = batches[i];
    if (b.mesh) {
      const Placement& place = placements_[i];
      KeptMesh& m = *place.kept;
      // Worked out before lastPass and move are overwritten below. A lastPass of 0 means never
      // drawn; without that test a new mesh would pass for still in pass 1. A mesh that comes
      // twice in one pass is not still the second time, as its lastPass is then this pass.
      m.still =
          m.lastPass != 0 && m.lastPass + 1 == pass_ && m.move == b.move && m.changedPass != pass_;
      m.lastPass = pass_;
      m.move = b.move;
      const RunMesh r{&m, b.mesh->serial, b.mesh->version, b.move, place.chunk, place.member};
      if (m.still) {
        run_.push_back(r);
      } else {
        // The still meshes before this one must be handed on first, or it would be drawn beneath
        // them.
        endRun();
        direct_.push_back(r);
      }
      continue;
    }
    // Skipped before the run is ended, so an empty batch does not split a run of still meshes.
    if (b.indexCount == 0) continue;
    // The batch below is drawn at once, so everything gathered before it has to be drawn by then.
    endRun();
    drawDirect();
    if (b.texture) {
      Use(textured_, none);
      gl_.BindTexture(GL_TEXTURE_2D, b.texture->gl);
    } else {
      Use(plain_, none);
    }
    Bind(streamVertices_, streamIndices_);
    // The offset is in bytes: first index 600 lies at byte 2400.
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(b.firstIndex * sizeof(int)));
  }
  // Meshes after the last loose batch are still waiting here.
  endRun();
  drawDirect();
}

// The mesh must have buffers of its own, filled by UploadOwn.
void GlDevice::DrawOwn(const KeptMesh& mesh, const Affine2& move) {
  Use(plain_, move);
  Bind(mesh.vertices, mesh.indices);
  // The solid triangles, then the rim after them.
  if (mesh.solidCount > 0)
    gl_.DrawElements(GL_TRIANGLES, mesh.solidCount, GL_UNSIGNED_INT, nullptr);
  // The rim starts at solidRoom, not solidCount: the space between is room to grow and holds no
  // valid indices.
  if (mesh.rimCount > 0)
    gl_.DrawElements(GL_TRIANGLES, mesh.rimCount, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(mesh.solidRoom * sizeof(int)));
  // Counts meshes, not calls: one with a rim takes two.
  ++ownDrawing_;
}

// The surface stays the caller's; only the converted copy is freed. A failed conversion gives a
// default TargetTexture.
TargetTexture GlDevice::CreateTexture(SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return {};
  TargetTexture t;
  t.width = rgba->w;
  t.height = rgba->h;
  // Rows are packed without gaps, because a surface's pitch may exceed width * 4 and GL ES 2 has
  // no setting for a row length.
  std::vector<uint8_t> pixels(static_cast<size_t>(t.width) * t.height * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < t.height; ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(y) * t.width * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(t.width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  gl_.GenTextures(1, &t.gl);
  gl_.BindTexture(GL_TEXTURE_2D, t.gl);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Any size on WebGL 1: no mipmaps, edges clamped.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows of four-byte pixels always end on a multiple of 4, so GL expects no padding.
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
  return t;
}

// Every copy of the TargetTexture holds the same id, which must not be drawn with after this.
void GlDevice::DeleteTexture(const TargetTexture& texture) {
  if (texture.gl) gl_.DeleteTextures(1, &texture.gl);
}

// Comes after all drawing of the pass, since Draw stamps lastPass. A mesh left out for one pass is
// forgotten and counts as new when it returns. placements_ points at these entries, so it must not
// be read again before Place refills it.
void GlDevice::EndPass() {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    if (it->second.lastPass == pass_) {
      ++it;
    } else {
      DropOwn(it->second);
      it = meshes_.erase(it);
    }
  EndChunkPass();
  EndLayerPass();
}

// Reads whichever framebuffer is bound, and waits until the GPU has finished drawing into it.
Picture GlDevice::Read() {
  Picture p;
  p.width = width_;
  p.height = height_;
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  p.rgb.resize(static_cast<size_t>(width_) * height_ * 3);
  // GL's rows run bottom to top.
  for (int y = 0; y < height_; ++y) {
    // In a picture 100 high, row 0 comes from GL's row 99.
    const uint8_t* from = &rgba[static_cast<size_t>(height_ - 1 - y) * width_ * 4];
    uint8_t* to = &p.rgb[static_cast<size_t>(y) * width_ * 3];
    for (int x = 0; x < width_; ++x) {
      // Three of the four bytes are taken; the alpha is left out.
      to[x * 3] = from[x * 4];
      to[x * 3 + 1] = from[x * 4 + 1];
      to[x * 3 + 2] = from[x * 4 + 2];
    }
  }
  return p;
}

}  // namespace engine
