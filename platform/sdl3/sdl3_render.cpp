// SDL3 2D-renderer calls over SDL2 (see sdl3_render.h).
#define ZENDREL_SDL3_IMPLEMENTATION
#include "platform/sdl3/sdl3_render.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

namespace sdl3 {

// Pixel format numbers are handed to SDL2 unchanged, so the two definitions must be equal.
static_assert(SDL_PIXELFORMAT_RGB24 == ::SDL_PIXELFORMAT_RGB24);

// The rectangle types are distinct, so the fields are copied one by one. A null rectangle means
// the whole texture, and pitch is the byte length of a source row, padding included.
bool SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    if (!texture || !pixels) return false;
    ::SDL_Rect r;
    if (rect) r = {rect->x, rect->y, rect->w, rect->h};
    return ::SDL_UpdateTexture(texture, rect ? &r : nullptr, pixels, pitch) == 0;
}

bool SDL_SetRenderDrawColor(SDL_Renderer* renderer, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return renderer && ::SDL_SetRenderDrawColor(renderer, r, g, b, a) == 0;
}

bool SDL_RenderClear(SDL_Renderer* renderer) { return renderer && ::SDL_RenderClear(renderer) == 0; }

bool SDL_RenderTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect* src, const SDL_FRect* dst) {
    if (!renderer || !texture) return false;
    // SDL2 takes an integer source rectangle.
    ::SDL_Rect s;
    // The casts cut off the fraction: a source x of 10.9 becomes 10. The destination keeps its
    // fractions.
    if (src) s = {(int)src->x, (int)src->y, (int)src->w, (int)src->h};
    ::SDL_FRect d;
    if (dst) d = {dst->x, dst->y, dst->w, dst->h};
    return ::SDL_RenderCopyF(renderer, texture, src ? &s : nullptr, dst ? &d : nullptr) == 0;
}

// Derives SDL3's mode from SDL2's logical size and integer-scale switch. The outputs are written
// even for a null renderer, as 0, 0 and disabled, while the result is false.
bool SDL_GetRenderLogicalPresentation(SDL_Renderer* renderer, int* w, int* h, SDL_RendererLogicalPresentation* mode) {
    int lw = 0, lh = 0;
    if (renderer) ::SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    // A size of 0 by 0 is how SDL2 says that no logical size is set.
    const bool on = lw > 0 && lh > 0;
    if (w) *w = on ? lw : 0;
    if (h) *h = on ? lh : 0;
    if (mode)
        *mode = !on ? SDL_LOGICAL_PRESENTATION_DISABLED
                    : (::SDL_RenderGetIntegerScale(renderer) ? SDL_LOGICAL_PRESENTATION_INTEGER_SCALE
                                                             : SDL_LOGICAL_PRESENTATION_LETTERBOX);
    return renderer != nullptr;
}

// Two modes are told apart: anything other than BLEND is set as NONE.
bool SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
    if (!texture) return false;
    return ::SDL_SetTextureBlendMode(texture, mode == SDL_BLENDMODE_BLEND ? ::SDL_BLENDMODE_BLEND : ::SDL_BLENDMODE_NONE) ==
           0;
}

// The pointer received is for writing and stays valid until SDL_UnlockTexture. Rows are pitch
// bytes apart, which may exceed the width times the pixel size.
bool SDL_LockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch) {
    if (!texture || !pixels || !pitch) return false;
    ::SDL_Rect r;
    if (rect) r = {rect->x, rect->y, rect->w, rect->h};
    return ::SDL_LockTexture(texture, rect ? &r : nullptr, pixels, pitch) == 0;
}

void SDL_UnlockTexture(SDL_Texture* texture) {
    if (texture) ::SDL_UnlockTexture(texture);
}

bool SDL_RenderPresent(SDL_Renderer* renderer) {
    if (!renderer) return false;
    ::SDL_RenderPresent(renderer);
    return true;
}

bool SDL_GetCurrentRenderOutputSize(SDL_Renderer* renderer, int* w, int* h) {
    return renderer && ::SDL_GetRendererOutputSize(renderer, w, h) == 0;
}

// Copies part of the render target into a new 32-bit ARGB surface, which the caller must free.
// Without a rectangle the whole output is read. Read before presenting, as the back buffer's
// content is not kept afterwards.
SDL_Surface* SDL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect) {
    if (!renderer) return nullptr;
    ::SDL_Rect r;
    if (rect) {
        r = {rect->x, rect->y, rect->w, rect->h};
    } else {
        r.x = r.y = 0;
        if (::SDL_GetRendererOutputSize(renderer, &r.w, &r.h) != 0) return nullptr;
    }
    if (r.w <= 0 || r.h <= 0) return nullptr;
    ::SDL_Surface* s = ::SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, ::SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    int lw = 0, lh = 0;
    ::SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    // A logical size confines SDL2's viewport to the letterboxed area. For 640x480 on a 1920x1080
    // output the scale is 2.25, so the image covers 1440x1080 with bars of 240 on each side.
    // Switching it off lets the rectangle count in output pixels.
    if (lw > 0 || lh > 0) ::SDL_RenderSetLogicalSize(renderer, 0, 0);
    const int rc = ::SDL_RenderReadPixels(renderer, &r, ::SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    // Restored before the result is looked at, so a failed read leaves the logical size as it was.
    if (lw > 0 || lh > 0) ::SDL_RenderSetLogicalSize(renderer, lw, lh);
    if (rc != 0) {
        ::SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// Makes a new surface and leaves the given one alone; both have to be freed.
SDL_Surface* SDL_ConvertSurface(SDL_Surface* surface, uint32_t format) {
    return surface ? ::SDL_ConvertSurfaceFormat(surface, format, 0) : nullptr;
}

// Lends the surface's own pixel memory, valid only while the surface lives. The four output
// pointers must not be null.
bool SDL_GetSurfaceLayout(SDL_Surface* surface, int* w, int* h, int* pitch, const void** pixels) {
    if (!surface) return false;
    *w = surface->w;
    *h = surface->h;
    *pitch = surface->pitch;
    *pixels = surface->pixels;
    return true;
}

}  // namespace sdl3
