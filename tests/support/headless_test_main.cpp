// The main of the test binaries on the headless toolkit: the backend is
// installed before any test makes a window.
#include <gtest/gtest.h>

#include "toolkit/headless/headless_backend.h"

int main(int argc, char** argv) {
    pos::tk::installWindowBackend(pos::tk::headless::windowBackend());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
