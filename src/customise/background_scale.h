#pragma once

namespace zunder {

// The scale that puts a background picture of (spriteWidth, spriteHeight) world units on a
// view of (viewWidth, viewHeight): a portrait view is covered whole, cropping the picture on
// one axis; a landscape or square view is filled across its width.
float BackgroundScale(float viewWidth, float viewHeight, float spriteWidth, float spriteHeight);

}  // namespace zunder
