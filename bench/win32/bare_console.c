/* The baseline of the command line's start-time benchmark: a console
   program by the same toolchain that prints one line and ends. */
#include <stdio.h>

int main(void) {
    puts("ok");
    return 0;
}
