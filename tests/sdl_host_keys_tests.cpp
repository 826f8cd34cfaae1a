// SDL's key reports in our keys: letters follow the layout, other keys their place, and the
// modifier state, with the right Alt told apart.
#include <gtest/gtest.h>

#include <SDL.h>

#include "host/sdl/sdl_host_keys.h"

namespace {

SDL_Keysym Keysym(SDL_Scancode scancode, SDL_Keycode sym) {
  SDL_Keysym keysym{};
  keysym.scancode = scancode;
  keysym.sym = sym;
  return keysym;
}

TEST(KeyFromSdl, TakesLettersFromTheLayout) {
  // A German layout has Z where US keyboards have Y: Alt+Z must be Z there.
  EXPECT_EQ(sdl_host::KeyFromSdl(Keysym(SDL_SCANCODE_Y, SDLK_z)), Key::Z);
  // A French layout has M beside L.
  EXPECT_EQ(sdl_host::KeyFromSdl(Keysym(SDL_SCANCODE_SEMICOLON, SDLK_m)), Key::M);
}

TEST(KeyFromSdl, TakesALetterKeyOfANonLatinLayoutByItsPlace) {
  EXPECT_EQ(sdl_host::KeyFromSdl(Keysym(SDL_SCANCODE_Z, 0x44F)), Key::Z);
}

TEST(KeyFromSdl, TakesOtherKeysByTheirPlace) {
  EXPECT_EQ(sdl_host::KeyFromSdl(Keysym(SDL_SCANCODE_1, '&')), Key::Digit1);
  EXPECT_EQ(sdl_host::KeyFromSdl(Keysym(SDL_SCANCODE_KP_8, SDLK_KP_8)), Key::Keypad8);
  EXPECT_EQ(sdl_host::KeyFromSdl(Keysym(SDL_SCANCODE_RETURN, SDLK_RETURN)), Key::Enter);
  EXPECT_EQ(sdl_host::KeyFromSdl(Keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE)), Key::Pause);
  EXPECT_EQ(sdl_host::KeyFromSdl(Keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT)), std::nullopt);
  EXPECT_EQ(sdl_host::KeyFromSdl(Keysym(SDL_SCANCODE_LGUI, SDLK_LGUI)), std::nullopt);
}

TEST(ModifiersFromSdl, ReadsEitherSideAndTheLocks) {
  const Modifiers modifiers = sdl_host::ModifiersFromSdl(KMOD_RSHIFT | KMOD_LCTRL | KMOD_NUM);
  EXPECT_TRUE(modifiers.shift);
  EXPECT_TRUE(modifiers.ctrl);
  EXPECT_FALSE(modifiers.alt);
  EXPECT_FALSE(modifiers.caps_lock);
  EXPECT_TRUE(modifiers.num_lock);
  EXPECT_TRUE(sdl_host::ModifiersFromSdl(KMOD_RALT).alt);
  EXPECT_TRUE(sdl_host::ModifiersFromSdl(KMOD_CAPS).caps_lock);
}

TEST(ModifiersFromSdl, TellsWhenOnlyTheRightAltIsHeld) {
  EXPECT_TRUE(sdl_host::OnlyRightAlt(KMOD_RALT | KMOD_LCTRL));
  EXPECT_FALSE(sdl_host::OnlyRightAlt(KMOD_RALT | KMOD_LALT));
  EXPECT_FALSE(sdl_host::OnlyRightAlt(KMOD_LALT));
}

TEST(LayoutCharacter, IsWhatTheKeyTypesOrNothing) {
  EXPECT_EQ(sdl_host::LayoutCharacter(Keysym(SDL_SCANCODE_Y, SDLK_z)), U'z');
  EXPECT_EQ(sdl_host::LayoutCharacter(Keysym(SDL_SCANCODE_2, 0xE9)), U'é');
  EXPECT_EQ(sdl_host::LayoutCharacter(Keysym(SDL_SCANCODE_UP, SDLK_UP)), 0u);
  EXPECT_EQ(sdl_host::LayoutCharacter(Keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)), 0u);
}

}  // namespace
