// The SDL3 2D-renderer calls of software presentation (texture upload, clear,
// textured copy, present, output size, read-back), under their SDL3 names,
// implemented on SDL2. Handles are opaque, as in sdl3_video.h.
#pragma once

#include <cstdint>

#include "platform/sdl3/sdl3_video.h"

namespace sdl3 {

struct SDL_FRect {
    float x, y, w, h;
};

constexpr uint32_t SDL_PIXELFORMAT_RGB24 = 0x17101803u;

bool SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
bool SDL_SetRenderDrawColor(SDL_Renderer* renderer, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
bool SDL_RenderClear(SDL_Renderer* renderer);
bool SDL_RenderTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect* src, const SDL_FRect* dst);
bool SDL_RenderPresent(SDL_Renderer* renderer);
bool SDL_GetCurrentRenderOutputSize(SDL_Renderer* renderer, int* w, int* h);
// The pixels of `rect` (null: the whole output) as a new ARGB8888 surface, or null.
SDL_Surface* SDL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect);
SDL_Surface* SDL_ConvertSurface(SDL_Surface* surface, uint32_t format);
// The logical presentation size and mode (0 x 0 and DISABLED when none).
bool SDL_GetRenderLogicalPresentation(SDL_Renderer* renderer, int* w, int* h, SDL_RendererLogicalPresentation* mode);

enum SDL_BlendMode : uint32_t { SDL_BLENDMODE_NONE = 0x0u, SDL_BLENDMODE_BLEND = 0x1u };
bool SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode);
// Locks a streaming texture (null rect: all of it) for writing.
bool SDL_LockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch);
void SDL_UnlockTexture(SDL_Texture* texture);

// The surface's size, row pitch in bytes and pixels (SDL3 exposes them as members).
bool SDL_GetSurfaceLayout(SDL_Surface* surface, int* w, int* h, int* pitch, const void** pixels);

}  // namespace sdl3
