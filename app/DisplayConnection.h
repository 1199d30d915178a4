#pragma once
// The viewer's X display: opened before any window needs it, checked for the OpenGL the canvas
// asks for, and every message of the toolkit's on standard error named as the viewer's.
#include <FL/Fl_Gl_Window.H>

// Opens the display named by DISPLAY. Failing to, says why on standard error and ends the
// process with status 1. From then on the toolkit's warnings, errors and fatal errors (the X
// server going away: "X I/O error") begin with "gaveron: "; a fatal one still ends with status 1.
void openDisplay();

// True when the open display can give the canvas a context of the canvas's mode. Otherwise says
// so in one line on standard error (a display without GLX, or without a visual of that mode) and
// returns false: the canvas would stay grey.
bool displayOffersOpenGL(Fl_Gl_Window& canvas);
