/*
 * Builds a table of OpenGL function pointers from a single macro list. PRADERA_GL_FUNCTIONS is
 * expanded here to declare GlApi's members and again in Load to look each one up by name, so the
 * two cannot drift apart. Prototypes are switched off before the GLES header is included, which
 * leaves its types and constants but no functions to link to. The pointers are null until Load
 * runs, so Load has to succeed before a call is made through the table.
 */
#pragma once
// The OpenGL ES 3.0 functions the renderer uses, loaded at run time through SDL, so the same
// binary draws on a GLES 3 context or a desktop GL 3.3 core one and links to no GL library.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace pradera {

// Each entry gives a name twice: as it follows "gl" in the function's name, and in the capitals of
// its pointer type. X(BindBuffer, BINDBUFFER) yields a member BindBuffer of type
// PFNGLBINDBUFFERPROC, looked up as glBindBuffer. A new GL call in the renderer needs its entry
// here first.
#define PRADERA_GL_FUNCTIONS(X)                                                                 \
  X(ActiveTexture, ACTIVETEXTURE) X(AttachShader, ATTACHSHADER) X(BindBuffer, BINDBUFFER)       \
  X(BindTexture, BINDTEXTURE) X(BindVertexArray, BINDVERTEXARRAY) X(BlendFunc, BLENDFUNC)        \
  X(BufferData, BUFFERDATA) X(BufferSubData, BUFFERSUBDATA) X(Clear, CLEAR)                      \
  X(ClearColor, CLEARCOLOR) X(CompileShader, COMPILESHADER) X(CreateProgram, CREATEPROGRAM)      \
  X(CreateShader, CREATESHADER) X(CullFace, CULLFACE) X(DeleteBuffers, DELETEBUFFERS)            \
  X(DeleteProgram, DELETEPROGRAM) X(DeleteShader, DELETESHADER) X(DeleteTextures, DELETETEXTURES) \
  X(DeleteVertexArrays, DELETEVERTEXARRAYS) X(DepthFunc, DEPTHFUNC) X(DepthMask, DEPTHMASK)      \
  X(Disable, DISABLE) X(DrawArrays, DRAWARRAYS) X(DrawElements, DRAWELEMENTS) X(Enable, ENABLE)  \
  X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY) X(Finish, FINISH) X(GenBuffers, GENBUFFERS) \
  X(GenTextures, GENTEXTURES) X(GenVertexArrays, GENVERTEXARRAYS) \
  X(GetError, GETERROR) X(GetProgramInfoLog, GETPROGRAMINFOLOG) X(GetProgramiv, GETPROGRAMIV)    \
  X(GetShaderInfoLog, GETSHADERINFOLOG) X(GetShaderiv, GETSHADERIV) X(GetString, GETSTRING)       \
  X(GetUniformLocation, GETUNIFORMLOCATION) X(BindAttribLocation, BINDATTRIBLOCATION)            \
  X(LinkProgram, LINKPROGRAM) X(PixelStorei, PIXELSTOREI) X(ReadPixels, READPIXELS)              \
  X(ShaderSource, SHADERSOURCE) X(TexImage2D, TEXIMAGE2D) X(TexParameteri, TEXPARAMETERI)        \
  X(Uniform1f, UNIFORM1F) X(Uniform1i, UNIFORM1I) X(Uniform2f, UNIFORM2F) X(Uniform3f, UNIFORM3F) \
  X(Uniform4f, UNIFORM4F) X(Uniform1iv, UNIFORM1IV) X(UniformMatrix3fv, UNIFORMMATRIX3FV)        \
  X(UniformMatrix4fv, UNIFORMMATRIX4FV) X(UseProgram, USEPROGRAM)                                \
  X(VertexAttribPointer, VERTEXATTRIBPOINTER) X(VertexAttrib4f, VERTEXATTRIB4F)                  \
  X(Viewport, VIEWPORT) X(FrontFace, FRONTFACE) X(BindFramebuffer, BINDFRAMEBUFFER) X(ReadBuffer, READBUFFER) \
  X(GenFramebuffers, GENFRAMEBUFFERS) X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                  \
  X(GenRenderbuffers, GENRENDERBUFFERS) X(DeleteRenderbuffers, DELETERENDERBUFFERS)              \
  X(BindRenderbuffer, BINDRENDERBUFFER) X(RenderbufferStorage, RENDERBUFFERSTORAGE)              \
  X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER) X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D) \
  X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS) X(ColorMask, COLORMASK)

struct GlApi {
// Members start null, so an entry that Load has not reached can be told from a loaded one.
#define PRADERA_GL_MEMBER(name, upper) PFNGL##upper##PROC name = nullptr;
  PRADERA_GL_FUNCTIONS(PRADERA_GL_MEMBER)
#undef PRADERA_GL_MEMBER
  // Loads every function through `getProc`; false (naming the first missing one in `missing`)
  // when the context lacks one.
  bool Load(void* (*getProc)(const char*), const char** missing);
};

}  // namespace pradera
