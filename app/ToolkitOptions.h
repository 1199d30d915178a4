#pragma once
// The toolkit's global options, fixed at start so that no event makes the toolkit read and
// rewrite its preference files.

// FLTK 1.3 reads its options (Fl::option: arrow focus, visible focus, text drag and drop,
// tooltips, GTK file dialogs) from /etc/fltk/fltk.org/fltk.prefs and ~/.fltk/fltk.org/fltk.prefs
// the first time anything asks for one: a button or slider pressed, the window given the keyboard
// focus. On the way it rewrites both files, making them and their folders where it may, the one
// in /etc too when the viewer runs as root; setting an option (Fl::option(option, value)) reads
// them first as well. This sets every option to the toolkit's own default, as the toolkit uses
// with no preference file, and marks them read, so that neither file is ever opened. Call it
// before the first window is shown.
void fixToolkitOptions();
