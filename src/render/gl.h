/*
 * Lets the renderer write ordinary gl calls that go through function pointers filled at run time.
 * One list names each function with its pointer type; expanding it with different macros yields
 * the declarations here, and in the source file the definitions and the load steps. The defines at
 * the end then turn each plain gl name into its pointer. The pointers start null and are one set
 * for the whole program, so Load must succeed, with a context current, before the first gl call,
 * and a later Load overwrites what an earlier one stored.
 */
#pragma once
// OpenGL 3.3 core entry points, loaded through GLFW at start-up. The functions are reached through
// our own pointers (glad style), so nothing depends on what the system's GL library exports and a
// port to another platform only has to change the loader.
#include <GL/glcorearb.h>

// Each row pairs a pointer type with a function name, and X is whatever macro the user of the list
// passes in. Row order is load order: were glScissor absent, the four pointers above it would
// already be set, missing would point at its name, and the rows below would keep their former
// values. A new function needs a row here and a define at the end of the header; with the row
// alone, its plain name would not reach the pointer. Rows cannot carry line comments, because the
// backslash joins the lines first and the comment would swallow the rest.
#define OUTPOST_GL_FUNCTIONS(X)                                    \
    X(PFNGLGETSTRINGPROC, glGetString)                             \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                         \
    X(PFNGLGETERRORPROC, glGetError)                               \
    X(PFNGLVIEWPORTPROC, glViewport)                               \
    X(PFNGLSCISSORPROC, glScissor)                                 \
    X(PFNGLCLEARPROC, glClear)                                     \
    X(PFNGLCLEARCOLORPROC, glClearColor)                           \
    X(PFNGLCLEARDEPTHPROC, glClearDepth)                           \
    X(PFNGLENABLEPROC, glEnable)                                   \
    X(PFNGLDISABLEPROC, glDisable)                                 \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)             \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                             \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                             \
    X(PFNGLCULLFACEPROC, glCullFace)                               \
    X(PFNGLFRONTFACEPROC, glFrontFace)                             \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                     \
    X(PFNGLCOLORMASKPROC, glColorMask)                             \
    X(PFNGLFINISHPROC, glFinish)                                   \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, glBufferData)                           \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                     \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)         \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)         \
    X(PFNGLCREATESHADERPROC, glCreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                     \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)           \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)             \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                           \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)           \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                             \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                             \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                             \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                             \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                             \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)               \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                         \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                   \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                         \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                     \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                           \
    X(PFNGLTEXIMAGE3DPROC, glTexImage3D)                           \
    X(PFNGLTEXSUBIMAGE3DPROC, glTexSubImage3D)                     \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                     \
    X(PFNGLTEXPARAMETERFVPROC, glTexParameterfv)                   \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                   \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                         \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)   \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)               \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)         \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)         \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer) \
    X(PFNGLDRAWBUFFERPROC, glDrawBuffer)                           \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                           \
    X(PFNGLREADPIXELSPROC, glReadPixels)                           \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                       \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)     \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                           \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced)

namespace outpost::render::gl {
// For the first row this becomes extern PFNGLGETSTRINGPROC p_glGetString; the prefix keeps the
// variable's name apart from the macro defined further down. The extern leaves the storage to the
// one source file that defines the pointers, so including this header in several files makes no
// duplicate definitions.
#define OUTPOST_GL_DECLARE(type, name) extern type p_##name;
OUTPOST_GL_FUNCTIONS(OUTPOST_GL_DECLARE)
#undef OUTPOST_GL_DECLARE

using LoaderFunction = void* (*)(const char* name);
// Loads every entry point; false (with the first missing name) when one is absent.
bool Load(LoaderFunction loader, const char** missing);
}  // namespace outpost::render::gl

// These stand after the include so that the declarations in the GL header are not rewritten. A
// header with GL prototypes of its own, included later, would have its names replaced;
// gl_context.cpp sets GLFW_INCLUDE_NONE, which keeps GLFW from pulling one in. The leading ::
// makes each name resolve the same from inside any namespace. No parameter list follows the macro
// name, so the name works both in a call and as a plain pointer value, as in the null test of
// ~OffscreenTarget.
#define glGetString ::outpost::render::gl::p_glGetString
// OffscreenTarget::Create asks this for the largest renderbuffer side and compares the wanted size
// with it.
#define glGetIntegerv ::outpost::render::gl::p_glGetIntegerv
#define glGetError ::outpost::render::gl::p_glGetError
#define glViewport ::outpost::render::gl::p_glViewport
#define glScissor ::outpost::render::gl::p_glScissor
#define glClear ::outpost::render::gl::p_glClear
#define glClearColor ::outpost::render::gl::p_glClearColor
#define glClearDepth ::outpost::render::gl::p_glClearDepth
#define glEnable ::outpost::render::gl::p_glEnable
#define glDisable ::outpost::render::gl::p_glDisable
#define glBlendFunc ::outpost::render::gl::p_glBlendFunc
#define glBlendFuncSeparate ::outpost::render::gl::p_glBlendFuncSeparate
#define glDepthMask ::outpost::render::gl::p_glDepthMask
#define glDepthFunc ::outpost::render::gl::p_glDepthFunc
#define glCullFace ::outpost::render::gl::p_glCullFace
#define glFrontFace ::outpost::render::gl::p_glFrontFace
#define glPolygonOffset ::outpost::render::gl::p_glPolygonOffset
#define glColorMask ::outpost::render::gl::p_glColorMask
#define glFinish ::outpost::render::gl::p_glFinish
#define glGenBuffers ::outpost::render::gl::p_glGenBuffers
#define glDeleteBuffers ::outpost::render::gl::p_glDeleteBuffers
#define glBindBuffer ::outpost::render::gl::p_glBindBuffer
#define glBufferData ::outpost::render::gl::p_glBufferData
#define glBufferSubData ::outpost::render::gl::p_glBufferSubData
#define glGenVertexArrays ::outpost::render::gl::p_glGenVertexArrays
#define glDeleteVertexArrays ::outpost::render::gl::p_glDeleteVertexArrays
// The context is asked for as a core profile, which has no default vertex array, so one must be
// bound before attributes are set up or anything is drawn.
#define glBindVertexArray ::outpost::render::gl::p_glBindVertexArray
#define glEnableVertexAttribArray ::outpost::render::gl::p_glEnableVertexAttribArray
#define glVertexAttribPointer ::outpost::render::gl::p_glVertexAttribPointer
// A divisor above zero steps the attribute once per that many instances, so it matters to the two
// instanced draws at the end of the list; zero steps it per vertex.
#define glVertexAttribDivisor ::outpost::render::gl::p_glVertexAttribDivisor
#define glCreateShader ::outpost::render::gl::p_glCreateShader
#define glShaderSource ::outpost::render::gl::p_glShaderSource
#define glCompileShader ::outpost::render::gl::p_glCompileShader
#define glGetShaderiv ::outpost::render::gl::p_glGetShaderiv
#define glGetShaderInfoLog ::outpost::render::gl::p_glGetShaderInfoLog
#define glDeleteShader ::outpost::render::gl::p_glDeleteShader
#define glCreateProgram ::outpost::render::gl::p_glCreateProgram
#define glAttachShader ::outpost::render::gl::p_glAttachShader
// Takes effect at the next glLinkProgram, so a location set after linking changes nothing until
// the program is linked again.
#define glBindAttribLocation ::outpost::render::gl::p_glBindAttribLocation
#define glLinkProgram ::outpost::render::gl::p_glLinkProgram
#define glGetProgramiv ::outpost::render::gl::p_glGetProgramiv
#define glGetProgramInfoLog ::outpost::render::gl::p_glGetProgramInfoLog
#define glUseProgram ::outpost::render::gl::p_glUseProgram
#define glDeleteProgram ::outpost::render::gl::p_glDeleteProgram
#define glGetUniformLocation ::outpost::render::gl::p_glGetUniformLocation
#define glUniform1i ::outpost::render::gl::p_glUniform1i
#define glUniform1f ::outpost::render::gl::p_glUniform1f
#define glUniform2f ::outpost::render::gl::p_glUniform2f
#define glUniform3f ::outpost::render::gl::p_glUniform3f
#define glUniform4f ::outpost::render::gl::p_glUniform4f
#define glUniform4fv ::outpost::render::gl::p_glUniform4fv
#define glUniformMatrix4fv ::outpost::render::gl::p_glUniformMatrix4fv
#define glGenTextures ::outpost::render::gl::p_glGenTextures
#define glDeleteTextures ::outpost::render::gl::p_glDeleteTextures
#define glBindTexture ::outpost::render::gl::p_glBindTexture
// Selects the unit that later glBindTexture calls act on; the choice stays until the next call.
#define glActiveTexture ::outpost::render::gl::p_glActiveTexture
#define glTexImage2D ::outpost::render::gl::p_glTexImage2D
#define glTexImage3D ::outpost::render::gl::p_glTexImage3D
#define glTexSubImage3D ::outpost::render::gl::p_glTexSubImage3D
#define glTexParameteri ::outpost::render::gl::p_glTexParameteri
#define glTexParameterfv ::outpost::render::gl::p_glTexParameterfv
#define glGenerateMipmap ::outpost::render::gl::p_glGenerateMipmap
// Changes context state that outlives the call: ReadPixels sets the pack alignment to 1 and leaves
// it there.
#define glPixelStorei ::outpost::render::gl::p_glPixelStorei
#define glGenFramebuffers ::outpost::render::gl::p_glGenFramebuffers
// ~OffscreenTarget tests this name as a pointer, so a target destroyed without loaded functions
// makes no call through null.
#define glDeleteFramebuffers ::outpost::render::gl::p_glDeleteFramebuffers
#define glBindFramebuffer ::outpost::render::gl::p_glBindFramebuffer
#define glFramebufferTexture2D ::outpost::render::gl::p_glFramebufferTexture2D
// OffscreenTarget::Create calls this after attaching both renderbuffers and while its framebuffer
// is still bound, since the answer is about the bound one.
#define glCheckFramebufferStatus ::outpost::render::gl::p_glCheckFramebufferStatus
#define glGenRenderbuffers ::outpost::render::gl::p_glGenRenderbuffers
#define glDeleteRenderbuffers ::outpost::render::gl::p_glDeleteRenderbuffers
#define glBindRenderbuffer ::outpost::render::gl::p_glBindRenderbuffer
#define glRenderbufferStorage ::outpost::render::gl::p_glRenderbufferStorage
#define glFramebufferRenderbuffer ::outpost::render::gl::p_glFramebufferRenderbuffer
#define glDrawBuffer ::outpost::render::gl::p_glDrawBuffer
#define glReadBuffer ::outpost::render::gl::p_glReadBuffer
// Delivers rows bottom first from the framebuffer bound for reading, so ReadPixels turns them
// over.
#define glReadPixels ::outpost::render::gl::p_glReadPixels
#define glDrawElements ::outpost::render::gl::p_glDrawElements
#define glDrawElementsInstanced ::outpost::render::gl::p_glDrawElementsInstanced
#define glDrawArrays ::outpost::render::gl::p_glDrawArrays
#define glDrawArraysInstanced ::outpost::render::gl::p_glDrawArraysInstanced
