// Runs the comparison engine on two files and writes the listing, as the window would.
#include "duoscan/ComparePaths.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: duoscan-listing LEFT RIGHT OUT\n");
        return 2;
    }
    const duoscan::CompareStatus status = duoscan::ComparePaths(argv[1], argv[2], argv[3]);
    if (status.result == duoscan::COMPARE_OK) return 0;
    std::fprintf(stderr, "duoscan-listing: %s: %s\n", status.path.c_str(), std::strerror(status.error));
    return 1;
}
