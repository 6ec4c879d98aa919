// Program entry. The start-up sequence is not here yet: the program starts,
// reports what it is and exits cleanly.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::printf("quillomar: zendrel runtime (start-up sequence not yet available)\n");
    return 0;
}
