#pragma once

union SDL_Event;

namespace Platform::Input {

class InputSystem;

/// Turns one SDL event into input: the left mouse button is finger 0 (a click is a tap, a drag
/// a drag), touch-screen fingers are fingers 1 and up, the wheel gives wheel steps, Escape and
/// the phone's back button are the back key, F12 the dump key. Window positions are scaled to
/// the renderer's output pixels. Answers whether the event was input.
bool TranslateSdlEvent(const SDL_Event& event, InputSystem& input);

} // namespace Platform::Input
