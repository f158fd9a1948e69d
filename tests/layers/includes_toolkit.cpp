// A file of a subsystem's layer that reaches for the toolkit: it must not
// build (tests/layers/CMakeLists.txt).
#include "toolkit/message_box.h"
