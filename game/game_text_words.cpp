// The words of the game's text that its translated code takes as they stand:
// jump tables whose entries are resume points of translated routines. The
// text guard takes an image as the game's only when it holds them.
#include "game/game_text_words.h"

#include "runtime/dispatch/translation_sets.h"

namespace {

const PsxGameTextWord k_game_text_words[] = {
    // The CD library's interrupt switch: data ready, complete, acknowledge,
    // data end and error, for interrupt types 1-5.
    {0x8007B698u, 0x80030A38u},
    {0x8007B69Cu, 0x800309ECu},
    {0x8007B6A0u, 0x800308ECu},
    {0x8007B6A4u, 0x80030AB8u},
    {0x8007B6A8u, 0x80030B38u},
    // The attack handlers of the six projectile kinds (kinds 0 and 3 share one).
    {0x8007A8F0u, 0x8001CB48u},
    {0x8007A8F4u, 0x8001CB8Cu},
    {0x8007A8F8u, 0x8001CC24u},
    {0x8007A8FCu, 0x8001CB48u},
    {0x8007A900u, 0x8001CD50u},
    {0x8007A904u, 0x8001CD60u},
};

}  // namespace

// Registers the table as the program starts; the anchor keeps this unit in a
// program that links the game set's filling.
extern const bool g_psx_game_text_words_registered;
const bool g_psx_game_text_words_registered =
    psx_register_game_text_words(k_game_text_words, sizeof k_game_text_words / sizeof k_game_text_words[0]);
