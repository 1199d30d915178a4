#pragma once
// The page's canvas element, and the size of its drawing buffer, which the page's script keeps
// at the canvas's box on the screen in device pixels (PageCanvasSize.cpp).

// The canvas the program draws on, as the page names it.
inline constexpr const char* kCanvasSelector = "#canvas";
