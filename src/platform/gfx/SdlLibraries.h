#pragma once

// Start-up of the SDL libraries the drawing layer relies on. Every call is cheap after the
// first and safe to repeat.

namespace eng::sdl {

// Starts SDL's video subsystem (reference counted by SDL; pair with ReleaseVideo).
// Headless callers get the offscreen driver unless SDL_VIDEODRIVER names another one.
bool AcquireVideo(bool headless);
void ReleaseVideo();

// Makes sure SDL_image can decode PNG files (SVG needs no set-up).
void EnsureImageLoaders();

// SDL_ttf, reference counted; pair with ReleaseFonts.
bool AcquireFonts();
void ReleaseFonts();

} // namespace eng::sdl
