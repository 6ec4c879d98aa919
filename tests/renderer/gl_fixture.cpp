#include "gl_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "gpu/gr_backend.h"
#include "platform/png_writer.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_state.h"

namespace gl_test {
namespace {
SDL_Window* s_window = nullptr;
}

SDL_Window* hidden_window() {
    if (s_window) return s_window;
    if (!sdl3::SDL_Init(sdl3::SDL_INIT_VIDEO)) return nullptr;
    sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_CONTEXT_PROFILE_MASK, sdl3::SDL_GL_CONTEXT_PROFILE_CORE);
    sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_CONTEXT_MINOR_VERSION, 3);
    sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_DOUBLEBUFFER, 1);
    sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_STENCIL_SIZE, 8);
    s_window = sdl3::SDL_CreateWindow("renderer test", 64, 64, sdl3::SDL_WINDOW_OPENGL | sdl3::SDL_WINDOW_HIDDEN);
    return s_window;
}

void close_window() {
    if (s_window) sdl3::SDL_DestroyWindow(s_window);
    s_window = nullptr;
}

int init_at(int scale, std::string* out) {
    GL_BACKEND.set_scale(scale);
    testing::internal::CaptureStdout();
    const int ok = gl_renderer_init_context(hidden_window());
    std::fflush(stdout);
    const std::string text = testing::internal::GetCapturedStdout();
    if (out) *out = text;
    return ok;
}

std::vector<uint16_t> read_surface_words(int x, int y, int w, int h) {
    std::vector<uint8_t> rgba((size_t)w * (size_t)h * 4);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_hr_fbo);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g_gl.ReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    std::vector<uint16_t> words((size_t)w * (size_t)h);
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        words[i] = (uint16_t)((p[0] >> 3) | (p[1] >> 3) << 5 | (p[2] >> 3) << 10 | (p[3] >= 128 ? 0x8000 : 0));
    }
    return words;
}

void write_words_png(const std::string& path, const std::vector<uint16_t>& words, int w, int h) {
    std::vector<uint8_t> rgb((size_t)w * (size_t)h * 3);
    for (size_t i = 0; i < words.size(); ++i) {
        rgb[i * 3] = (uint8_t)((words[i] & 31) << 3);
        rgb[i * 3 + 1] = (uint8_t)(((words[i] >> 5) & 31) << 3);
        rgb[i * 3 + 2] = (uint8_t)(((words[i] >> 10) & 31) << 3);
    }
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        png_write_rgb(f, rgb.data(), w, h);
        std::fclose(f);
    }
}

}  // namespace gl_test
