#pragma once
// A command's words placed by what they are, in any order: a shape's name is SHAPE, a pass's
// name PASS, and a word that starts as a number does fills the first of the counts still
// unfilled (so "sphere draw 3 4" and "draw 3 4 sphere" mean the same, the counts keeping their
// order). A word of a kind given already is named as given twice, and one of a kind only other
// commands take as one this command does not take. A word of no kind is a misspelt name when it
// is near one the command takes ("unknown shape 'cub' (did you mean 'cube'?)"), else one the
// first name still wanted names ("unknown shape 'teapot'"), else an unknown word, said with the
// kinds of word the command takes. Once every word is placed, a word left out is named, and so
// is an optional word left out of a run given in part ("SEGMENTS_X and SEGMENTS_Y are given
// both or neither").
#include <string>
#include <vector>

#include "CommandTable.h"

// Reads the words into the call's request, each as the command's word it was placed as: "" when
// all of them are, or the first complaint.
std::string placeWords(const CommandTable& table, const CommandEntry& command, const std::vector<std::string>& words,
                       CommandCall& call);
