/*
 * One macro list names the GL entry points, and it is expanded once to declare a pointer member
 * for each and once more in Load to fill them. Desktop builds ask SDL for each address by name,
 * while Emscripten builds take the address of the linked function, so callers use the same members
 * on both. The pointers start null and mean nothing until Load has run with a GL context current;
 * drawing code then calls through a filled table rather than the global functions.
 */
#pragma once
// The OpenGL ES 2 / WebGL 1 entry points the drawing path uses, looked up once from the
// current context (the page links them directly). A desktop GL 2.1 context serves too:
// these entry points are the same there.
//
// Engine-internal: only the GL drawing path includes it.
#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#else
// Has to come before the include, because the header turns prototypes on by itself when this is
// not set. The pointer types and constants are still declared with it at 0. The Emscripten branch
// leaves the prototypes in, since Load takes the address of the declared functions there.
#define GL_GLES_PROTOTYPES 0  // called through the table only: no link to a GL library
#include <GLES2/gl2.h>
#endif

namespace engine {

// Each row gives the member name, its pointer type and the GL symbol, and X decides what becomes
// of them. The row for Clear turns into a member "PFNGLCLEARPROC Clear = nullptr;" in the struct,
// and on desktop into a lookup of the string "glClear" cast to that same type in Load. A new entry
// point therefore needs just one row here. The type must match the symbol, as the desktop cast
// would hide a mismatch. Every row but the last ends in a backslash.
#define SCRIBBALL_GL_FUNCTIONS(X)                                                         \
  X(ActiveTexture, PFNGLACTIVETEXTUREPROC, glActiveTexture)                               \
  X(AttachShader, PFNGLATTACHSHADERPROC, glAttachShader)                                  \
  X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                \
  X(BindBuffer, PFNGLBINDBUFFERPROC, glBindBuffer)                                        \
  X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                         \
  X(BindTexture, PFNGLBINDTEXTUREPROC, glBindTexture)                                     \
  X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                   \
  X(BufferData, PFNGLBUFFERDATAPROC, glBufferData)                                        \
  X(BufferSubData, PFNGLBUFFERSUBDATAPROC, glBufferSubData)                               \
  X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)    \
  X(Clear, PFNGLCLEARPROC, glClear)                                                       \
  X(ClearColor, PFNGLCLEARCOLORPROC, glClearColor)                                        \
  X(CompileShader, PFNGLCOMPILESHADERPROC, glCompileShader)                               \
  X(CreateProgram, PFNGLCREATEPROGRAMPROC, glCreateProgram)                               \
  X(CreateShader, PFNGLCREATESHADERPROC, glCreateShader)                                  \
  X(DeleteBuffers, PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                               \
  X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                \
  X(DeleteProgram, PFNGLDELETEPROGRAMPROC, glDeleteProgram)                               \
  X(DeleteShader, PFNGLDELETESHADERPROC, glDeleteShader)                                  \
  X(DeleteTextures, PFNGLDELETETEXTURESPROC, glDeleteTextures)                            \
  X(Disable, PFNGLDISABLEPROC, glDisable)                                                 \
  X(DrawElements, PFNGLDRAWELEMENTSPROC, glDrawElements)                                  \
  X(Enable, PFNGLENABLEPROC, glEnable)                                                    \
  X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
  X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)          \
  X(GenBuffers, PFNGLGENBUFFERSPROC, glGenBuffers)                                        \
  X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                         \
  X(GenTextures, PFNGLGENTEXTURESPROC, glGenTextures)                                     \
  X(GetIntegerv, PFNGLGETINTEGERVPROC, glGetIntegerv)                                     \
  X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                   \
  X(GetProgramiv, PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                  \
  X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                      \
  X(GetShaderiv, PFNGLGETSHADERIVPROC, glGetShaderiv)                                     \
  X(GetString, PFNGLGETSTRINGPROC, glGetString)                                           \
  X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                \
  X(LinkProgram, PFNGLLINKPROGRAMPROC, glLinkProgram)                                     \
  X(PixelStorei, PFNGLPIXELSTOREIPROC, glPixelStorei)                                     \
  X(ReadPixels, PFNGLREADPIXELSPROC, glReadPixels)                                        \
  X(Scissor, PFNGLSCISSORPROC, glScissor)                                                 \
  X(ShaderSource, PFNGLSHADERSOURCEPROC, glShaderSource)                                  \
  X(TexImage2D, PFNGLTEXIMAGE2DPROC, glTexImage2D)                                        \
  X(TexParameteri, PFNGLTEXPARAMETERIPROC, glTexParameteri)                               \
  X(Uniform1i, PFNGLUNIFORM1IPROC, glUniform1i)                                           \
  X(Uniform3f, PFNGLUNIFORM3FPROC, glUniform3f)                                           \
  X(Uniform4fv, PFNGLUNIFORM4FVPROC, glUniform4fv)                                        \
  X(UseProgram, PFNGLUSEPROGRAMPROC, glUseProgram)                                        \
  X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)             \
  X(Viewport, PFNGLVIEWPORTPROC, glViewport)

// After a false result from Load some members may be filled and others null, so the table as a
// whole should not be used. Addresses can belong to the context they were looked up in on some
// platforms, so a new context calls for another Load.
struct GlFunctions {
// The semicolon is part of the expansion because the list puts no separators between its rows.
#define SCRIBBALL_GL_MEMBER(name, type, symbol) type name = nullptr;
  SCRIBBALL_GL_FUNCTIONS(SCRIBBALL_GL_MEMBER)
#undef SCRIBBALL_GL_MEMBER

  // Fills the table from the context current on this thread; false when one is missing.
  bool Load();
};

}  // namespace engine
