// The OpenGL entry points the renderer calls, held in one table and loaded by
// name through SDL once a context is current. Types come from the GL core
// profile header; no GL library is linked.
#pragma once

#include <GL/glcorearb.h>

#include <cstdint>

// The required entry points beyond OpenGL 1.1, in loading order.
#define GL_REQUIRED_ENTRIES(X)                                                                                         \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                             \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                             \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                           \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                               \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                                     \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                             \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                           \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                               \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                             \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                                   \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                                 \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                                 \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                                   \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                                   \
    X(PFNGLUNIFORM2IPROC, Uniform2i)                                                                                   \
    X(PFNGLUNIFORM4IPROC, Uniform4i)                                                                                   \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                                   \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                                   \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                                   \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                                                 \
    X(PFNGLBLENDCOLORPROC, BlendColor)                                                                                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                                   \
    X(PFNGLBLENDEQUATIONSEPARATEPROC, BlendEquationSeparate)                                                           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                                       \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                                       \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                                 \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                                       \
    X(PFNGLBINDFRAGDATALOCATIONINDEXEDPROC, BindFragDataLocationIndexed)                                               \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                                       \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                             \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                                         \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                                       \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                                     \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                               \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                                     \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                               \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)

// The optional ones: their users test them before use.
#define GL_OPTIONAL_ENTRIES(X)                                                                                         \
    X(PFNGLGENQUERIESPROC, GenQueries)                                                                                 \
    X(PFNGLDELETEQUERIESPROC, DeleteQueries)                                                                           \
    X(PFNGLBEGINQUERYPROC, BeginQuery)                                                                                 \
    X(PFNGLENDQUERYPROC, EndQuery)                                                                                     \
    X(PFNGLGETQUERYOBJECTUI64VPROC, GetQueryObjectui64v)                                                               \
    X(PFNGLGETQUERYOBJECTIVPROC, GetQueryObjectiv)                                                                     \
    X(PFNGLQUERYCOUNTERPROC, QueryCounter)                                                                             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                           \
    X(PFNGLMAPBUFFERPROC, MapBuffer)                                                                                   \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                                                                               \
    X(PFNGLFENCESYNCPROC, FenceSync)                                                                                   \
    X(PFNGLWAITSYNCPROC, WaitSync)                                                                                     \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                                                         \
    X(PFNGLDELETESYNCPROC, DeleteSync)                                                                                 \
    X(PFNGLGETSTRINGIPROC, GetStringi)

// The OpenGL 1.1 functions, taken from the same driver through SDL.
#define GL_BASE_ENTRIES(X)                                                                                             \
    X(PFNGLGETSTRINGPROC, GetString)                                                                                   \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                               \
    X(PFNGLGETERRORPROC, GetError)                                                                                     \
    X(PFNGLENABLEPROC, Enable)                                                                                         \
    X(PFNGLDISABLEPROC, Disable)                                                                                       \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                                     \
    X(PFNGLSCISSORPROC, Scissor)                                                                                       \
    X(PFNGLCLEARPROC, Clear)                                                                                           \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                                 \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                                                                             \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                                                                 \
    X(PFNGLSTENCILMASKPROC, StencilMask)                                                                               \
    X(PFNGLSTENCILFUNCPROC, StencilFunc)                                                                               \
    X(PFNGLSTENCILOPPROC, StencilOp)                                                                                   \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                                   \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                               \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                                         \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                               \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                                 \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                           \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                           \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                                 \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                                 \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                               \
    X(PFNGLFINISHPROC, Finish)                                                                                         \
    X(PFNGLFLUSHPROC, Flush)                                                                                           \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                                   \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                                   \
    X(PFNGLISENABLEDPROC, IsEnabled)                                                                                   \
    X(PFNGLLOGICOPPROC, LogicOp)                                                                                       \
    X(PFNGLGETUNIFORMIVPROC, GetUniformiv)                                                                             \
    X(PFNGLGETUNIFORMFVPROC, GetUniformfv)                                                                             \
    X(PFNGLGETTEXLEVELPARAMETERIVPROC, GetTexLevelParameteriv)                                                         \
    X(PFNGLLINEWIDTHPROC, LineWidth)                                                                                   \
    X(PFNGLCOPYTEXSUBIMAGE2DPROC, CopyTexSubImage2D)                                                                   \
    X(PFNGLGETBOOLEANVPROC, GetBooleanv)                                                                               \
    X(PFNGLGETTEXPARAMETERIVPROC, GetTexParameteriv)                                                                   \
    X(PFNGLREADBUFFERPROC, ReadBuffer)

struct GlEntryPoints {
#define GL_ENTRY_FIELD(type, name) type name;
    GL_BASE_ENTRIES(GL_ENTRY_FIELD)
    GL_REQUIRED_ENTRIES(GL_ENTRY_FIELD)
    GL_OPTIONAL_ENTRIES(GL_ENTRY_FIELD)
#undef GL_ENTRY_FIELD
    // The driver's framebuffer bind; BindFramebuffer above is the redirect.
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer_raw;
};

// The one table of loaded entry points (all null while no context exists).
extern GlEntryPoints g_gl;

using GlProc = void (*)();
using GlProcLoader = GlProc (*)(const char* name);

// Where entry points are looked up: SDL_GL_GetProcAddress unless replaced
// (null restores it). Lets a test stand in a driver that lacks a function.
void gl_set_proc_loader(GlProcLoader loader);

// Calls the renderer made since the start (only while counting is on):
// draws, framebuffer, program and texture binds, buffer and texture uploads,
// pixel read-backs.
struct GlCallCounts {
    uint64_t draws, fb_binds, program_binds, texture_binds, uploads, readbacks;
};
extern GlCallCounts g_gl_counts;
// Counting for contexts loaded from now on (a benchmark's switch).
void gl_count_calls(bool on);

// GPU time per pass kind, for a benchmark (switched on, with counting, before
// the context loads): every draw, clear, framebuffer blit or copy, texture
// upload and read-back of the loading thread is put between two GL_TIMESTAMP
// queries, and the time between them is added to its kind once the results
// are there. A draw's kind is the program it runs. `available` is false when
// the driver has no timer queries; calls on another thread (render or present
// thread) are counted as untimed.
enum GlPassKind {
    kGlPassFlat,       // flat batches (geometry program)
    kGlPassTextured,   // textured batches
    kGlPassBlit,       // surface blits at 1x and at scale
    kGlPassPack,       // packing into the 1x copy
    kGlPassStencil,    // mask-bit stencil rebuilds
    kGlPassPresent,    // display quad
    kGlPassBlend,      // frame blending
    kGlPassEffects,    // post effects and every other program
    kGlPassClear,      // clears
    kGlPassCopy,       // framebuffer blits and copies into textures
    kGlPassUpload,     // texture and buffer uploads
    kGlPassReadback,   // pixel read-backs
    kGlPassKinds
};
struct GlPassTimes {
    bool available;
    uint64_t ns[kGlPassKinds], calls[kGlPassKinds], untimed;
};
extern GlPassTimes g_gl_pass_times;
void gl_time_passes(bool on);
// Adds the results that are ready (every issued one with `wait`).
void gl_pass_times_collect(bool wait);
const char* gl_pass_kind_name(int kind);

// Loads every entry point of the current context. Returns the number of
// required (base or beyond 1.1) entry points that are missing; the name of
// the first missing one goes to *first_missing when given.
int gl_load_entry_points(const char** first_missing);
void gl_clear_entry_points();

// Framebuffer bind that sends a bind of framebuffer 0 to the present
// thread's current slot while the present thread runs, else to the driver.
void APIENTRY gl_bind_fb_redirect(GLenum target, GLuint framebuffer);
