// What a software present must send to the present texture: the texture keeps
// the last picture uploaded into it, so rows equal to that picture are not
// sent again, and the black row below the picture is written once per size.
#pragma once

#include <cstdint>

// Rows [first, first + count) of the picture differ from what the texture
// holds; count 0 when nothing does.
struct TextureUploadBand {
    int first;
    int count;
};

// The rows of `pixels` (w x h, packed) to upload into the present texture of
// creation number `texture_generation`; the kept copy takes them. A new
// texture, a new size or a reset uploads the whole picture.
TextureUploadBand texture_upload_band(uint64_t texture_generation, const uint32_t* pixels, int w, int h);
// After texture_upload_band for the same picture: true when the black row
// below it is not yet in the texture (it is taken as written from then on).
bool texture_upload_pad_needed();
// Forgets the kept copy: the next picture is uploaded whole.
void texture_upload_reset();
