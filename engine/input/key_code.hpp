#pragma once
// Keys the game can ask about. The platform back button (phones) arrives as ESCAPE.
namespace engine {

// clang-format off
enum class KeyCode {
  NONE = 0,
  ESCAPE,
  RETURN,
  SPACE,
  BACKSPACE,
  TAB,
  LEFT_ARROW,
  RIGHT_ARROW,
  UP_ARROW,
  DOWN_ARROW,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  ALPHA0, ALPHA1, ALPHA2, ALPHA3, ALPHA4, ALPHA5, ALPHA6, ALPHA7, ALPHA8, ALPHA9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  SHIFT,  // either shift key
  COUNT
};
// clang-format on

}  // namespace engine
