#pragma once
// At start, before anything opens a file or a connection: descriptors 0, 1 and 2 found closed
// are opened on /dev/null. Otherwise the X connection would take the lowest free number, and
// with standard output closed (gaveron >&-) every trace line would go into the X socket.
void openClosedStandardDescriptors();
