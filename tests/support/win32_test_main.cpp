// The main of the test binaries on the Win32 toolkit: the backend is
// installed before any test makes a window.
#include <gtest/gtest.h>

#include "toolkit/win32/win32_backend.h"

int main(int argc, char** argv) {
    pos::tk::installWindowBackend(pos::tk::win32::windowBackend());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
