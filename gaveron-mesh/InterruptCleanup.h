#pragma once
// A named temporary file that every signal which would end the program, and can be caught,
// removes before it does, for file systems where an unnamed one (O_TMPFILE) cannot be made. One
// at a time: the program writes one output.
#include <string>

#include <csignal>

// Blocks those signals while it lives, so that a step which must not be cut in two (creating and
// registering a name, publishing it) is not.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_previous;
};

// Creates "DIRECTORY/.gaveron-mesh-XXXXXX" (mkstemp, mode 0600) and registers it for removal;
// returns its descriptor, or -1 with errno set. name receives the path.
int createRemovableTemporary(const std::string& directory, std::string& name);

// The registered temporary has been renamed or removed: a signal no longer touches it.
void forgetRemovableTemporary();
