#pragma once
// Words and paths echoed back in messages: quoted, with anything a terminal would act on shown
// as an escape instead, so that a name holding ESC [ 31 m cannot colour the terminal.
#include <string>
#include <string_view>

// 'word', each control character (C0, DEL, C1), each byte that is not part of valid UTF-8 and
// each backslash written as \xHH (the backslash as \\); printable UTF-8 passes unchanged.
std::string shownWord(std::string_view word);
