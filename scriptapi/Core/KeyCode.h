/*
 * Keeps the key names and values in one macro list, ORMEL_KEY_CODES, which applies the macro it is
 * given to each pair. This header expands the list into the enumerators of KeyCode, and the source
 * file that registers the enum expands it again into runtime constants, so a key added to the list
 * reaches both. The list macro stays defined after the header for that second use. Values are
 * written out and not counted up, because the list has gaps: 36 is followed by 38, 296 by 300 and
 * 319 by 323.
 */
#pragma once
// OrmelEngine.KeyCode: the engine's key codes as scripts name them, 241 names. Printable keys
// carry their ASCII code (letters the lower-case one), the keypad, arrows, function and
// modifier keys follow from 256, mouse button n is 323 + n, button m of any joystick is
// 330 + m and button m of joystick n is 350 + 20 * (n - 1) + m. Aliases share a value.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

// ENTRY(name, value) for every name, in the order of their values.
#define ORMEL_KEY_CODES(ENTRY) \
    ENTRY(None, 0) ENTRY(Backspace, 8) ENTRY(Tab, 9) ENTRY(Clear, 12) ENTRY(Return, 13) ENTRY(Pause, 19) \
    ENTRY(Escape, 27) ENTRY(Space, 32) ENTRY(Exclaim, 33) ENTRY(DoubleQuote, 34) ENTRY(Hash, 35) \
    ENTRY(Dollar, 36) ENTRY(Ampersand, 38) ENTRY(Quote, 39) ENTRY(LeftParen, 40) ENTRY(RightParen, 41) \
    ENTRY(Asterisk, 42) ENTRY(Plus, 43) ENTRY(Comma, 44) ENTRY(Minus, 45) ENTRY(Period, 46) ENTRY(Slash, 47) \
    ENTRY(Alpha0, 48) ENTRY(Alpha1, 49) ENTRY(Alpha2, 50) ENTRY(Alpha3, 51) ENTRY(Alpha4, 52) ENTRY(Alpha5, 53) \
    ENTRY(Alpha6, 54) ENTRY(Alpha7, 55) ENTRY(Alpha8, 56) ENTRY(Alpha9, 57) ENTRY(Colon, 58) \
    ENTRY(Semicolon, 59) ENTRY(Less, 60) ENTRY(Equals, 61) ENTRY(Greater, 62) ENTRY(Question, 63) ENTRY(At, 64) \
    ENTRY(LeftBracket, 91) ENTRY(Backslash, 92) ENTRY(RightBracket, 93) ENTRY(Caret, 94) ENTRY(Underscore, 95) \
    ENTRY(BackQuote, 96) ENTRY(A, 97) ENTRY(B, 98) ENTRY(C, 99) ENTRY(D, 100) ENTRY(E, 101) ENTRY(F, 102) \
    ENTRY(G, 103) ENTRY(H, 104) ENTRY(I, 105) ENTRY(J, 106) ENTRY(K, 107) ENTRY(L, 108) ENTRY(M, 109) \
    ENTRY(N, 110) ENTRY(O, 111) ENTRY(P, 112) ENTRY(Q, 113) ENTRY(R, 114) ENTRY(S, 115) ENTRY(T, 116) \
    ENTRY(U, 117) ENTRY(V, 118) ENTRY(W, 119) ENTRY(X, 120) ENTRY(Y, 121) ENTRY(Z, 122) ENTRY(Delete, 127) \
    ENTRY(Keypad0, 256) ENTRY(Keypad1, 257) ENTRY(Keypad2, 258) ENTRY(Keypad3, 259) ENTRY(Keypad4, 260) \
    ENTRY(Keypad5, 261) ENTRY(Keypad6, 262) ENTRY(Keypad7, 263) ENTRY(Keypad8, 264) ENTRY(Keypad9, 265) \
    ENTRY(KeypadPeriod, 266) ENTRY(KeypadDivide, 267) ENTRY(KeypadMultiply, 268) ENTRY(KeypadMinus, 269) \
    ENTRY(KeypadPlus, 270) ENTRY(KeypadEnter, 271) ENTRY(KeypadEquals, 272) ENTRY(UpArrow, 273) \
    ENTRY(DownArrow, 274) ENTRY(RightArrow, 275) ENTRY(LeftArrow, 276) ENTRY(Insert, 277) ENTRY(Home, 278) \
    ENTRY(End, 279) ENTRY(PageUp, 280) ENTRY(PageDown, 281) ENTRY(F1, 282) ENTRY(F2, 283) ENTRY(F3, 284) \
    ENTRY(F4, 285) ENTRY(F5, 286) ENTRY(F6, 287) ENTRY(F7, 288) ENTRY(F8, 289) ENTRY(F9, 290) ENTRY(F10, 291) \
    ENTRY(F11, 292) ENTRY(F12, 293) ENTRY(F13, 294) ENTRY(F14, 295) ENTRY(F15, 296) ENTRY(Numlock, 300) \
    ENTRY(CapsLock, 301) ENTRY(ScrollLock, 302) ENTRY(RightShift, 303) ENTRY(LeftShift, 304) \
    ENTRY(RightControl, 305) ENTRY(LeftControl, 306) ENTRY(RightAlt, 307) ENTRY(LeftAlt, 308) \
    ENTRY(RightCommand, 309) ENTRY(RightApple, 309) ENTRY(LeftCommand, 310) ENTRY(LeftApple, 310) \
    ENTRY(LeftWindows, 311) ENTRY(RightWindows, 312) ENTRY(AltGr, 313) ENTRY(Help, 315) ENTRY(Print, 316) \
    ENTRY(SysReq, 317) ENTRY(Break, 318) ENTRY(Menu, 319) ENTRY(Mouse0, 323) ENTRY(Mouse1, 324) \
    ENTRY(Mouse2, 325) ENTRY(Mouse3, 326) ENTRY(Mouse4, 327) ENTRY(Mouse5, 328) ENTRY(Mouse6, 329) \
    ENTRY(JoystickButton0, 330) ENTRY(JoystickButton1, 331) ENTRY(JoystickButton2, 332) \
    ENTRY(JoystickButton3, 333) ENTRY(JoystickButton4, 334) ENTRY(JoystickButton5, 335) \
    ENTRY(JoystickButton6, 336) ENTRY(JoystickButton7, 337) ENTRY(JoystickButton8, 338) \
    ENTRY(JoystickButton9, 339) ENTRY(JoystickButton10, 340) ENTRY(JoystickButton11, 341) \
    ENTRY(JoystickButton12, 342) ENTRY(JoystickButton13, 343) ENTRY(JoystickButton14, 344) \
    ENTRY(JoystickButton15, 345) ENTRY(JoystickButton16, 346) ENTRY(JoystickButton17, 347) \
    ENTRY(JoystickButton18, 348) ENTRY(JoystickButton19, 349) ENTRY(Joystick1Button0, 350) \
    ENTRY(Joystick1Button1, 351) ENTRY(Joystick1Button2, 352) ENTRY(Joystick1Button3, 353) \
    ENTRY(Joystick1Button4, 354) ENTRY(Joystick1Button5, 355) ENTRY(Joystick1Button6, 356) \
    ENTRY(Joystick1Button7, 357) ENTRY(Joystick1Button8, 358) ENTRY(Joystick1Button9, 359) \
    ENTRY(Joystick1Button10, 360) ENTRY(Joystick1Button11, 361) ENTRY(Joystick1Button12, 362) \
    ENTRY(Joystick1Button13, 363) ENTRY(Joystick1Button14, 364) ENTRY(Joystick1Button15, 365) \
    ENTRY(Joystick1Button16, 366) ENTRY(Joystick1Button17, 367) ENTRY(Joystick1Button18, 368) \
    ENTRY(Joystick1Button19, 369) ENTRY(Joystick2Button0, 370) ENTRY(Joystick2Button1, 371) \
    ENTRY(Joystick2Button2, 372) ENTRY(Joystick2Button3, 373) ENTRY(Joystick2Button4, 374) \
    ENTRY(Joystick2Button5, 375) ENTRY(Joystick2Button6, 376) ENTRY(Joystick2Button7, 377) \
    ENTRY(Joystick2Button8, 378) ENTRY(Joystick2Button9, 379) ENTRY(Joystick2Button10, 380) \
    ENTRY(Joystick2Button11, 381) ENTRY(Joystick2Button12, 382) ENTRY(Joystick2Button13, 383) \
    ENTRY(Joystick2Button14, 384) ENTRY(Joystick2Button15, 385) ENTRY(Joystick2Button16, 386) \
    ENTRY(Joystick2Button17, 387) ENTRY(Joystick2Button18, 388) ENTRY(Joystick2Button19, 389) \
    ENTRY(Joystick3Button0, 390) ENTRY(Joystick3Button1, 391) ENTRY(Joystick3Button2, 392) \
    ENTRY(Joystick3Button3, 393) ENTRY(Joystick3Button4, 394) ENTRY(Joystick3Button5, 395) \
    ENTRY(Joystick3Button6, 396) ENTRY(Joystick3Button7, 397) ENTRY(Joystick3Button8, 398) \
    ENTRY(Joystick3Button9, 399) ENTRY(Joystick3Button10, 400) ENTRY(Joystick3Button11, 401) \
    ENTRY(Joystick3Button12, 402) ENTRY(Joystick3Button13, 403) ENTRY(Joystick3Button14, 404) \
    ENTRY(Joystick3Button15, 405) ENTRY(Joystick3Button16, 406) ENTRY(Joystick3Button17, 407) \
    ENTRY(Joystick3Button18, 408) ENTRY(Joystick3Button19, 409) ENTRY(Joystick4Button0, 410) \
    ENTRY(Joystick4Button1, 411) ENTRY(Joystick4Button2, 412) ENTRY(Joystick4Button3, 413) \
    ENTRY(Joystick4Button4, 414) ENTRY(Joystick4Button5, 415) ENTRY(Joystick4Button6, 416) \
    ENTRY(Joystick4Button7, 417) ENTRY(Joystick4Button8, 418) ENTRY(Joystick4Button9, 419) \
    ENTRY(Joystick4Button10, 420) ENTRY(Joystick4Button11, 421) ENTRY(Joystick4Button12, 422) \
    ENTRY(Joystick4Button13, 423) ENTRY(Joystick4Button14, 424) ENTRY(Joystick4Button15, 425) \
    ENTRY(Joystick4Button16, 426) ENTRY(Joystick4Button17, 427) ENTRY(Joystick4Button18, 428) \
    ENTRY(Joystick4Button19, 429)

namespace OrmelEngine
{
// Turns an entry into an enumerator: ENTRY(F1, 282) becomes F1 = 282, with the comma supplied here
// because the list puts no separators between its entries. The comma left after the last one,
// Joystick4Button19 = 429, is allowed in an enum. The helper is undefined straight after the enum
// so that its name does not spread to files that include this header.
#define ORMEL_KEY_CODE_ENUMERATOR(name, value) name = value,
// The groups from the mouse upwards touch without room between them: Mouse6 is 329 and
// JoystickButton0 is 330, JoystickButton19 is 349 and Joystick1Button0 is 350. An eighth mouse
// button would be 323 + 7 = 330 and a twenty-first button on joystick 1 would be 350 + 20 = 370,
// both values already taken. Worked through for joystick 3, button 5: 350 + 20 * 2 + 5 = 395,
// which is Joystick3Button5.
enum class KeyCode : int32_t
{
    // RightCommand and RightApple are both 309, LeftCommand and LeftApple both 310. C++ accepts
    // such aliases, but a switch cannot have a case for both names of a pair, and the number alone
    // does not tell which name was written.
    ORMEL_KEY_CODES(ORMEL_KEY_CODE_ENUMERATOR)
};
#undef ORMEL_KEY_CODE_ENUMERATOR
} // namespace OrmelEngine

// Comes after the enum, whose type it names, and outside the namespace, hence the full name.
BREVIX_ENUM_DECL(OrmelEngine::KeyCode)
