#pragma once
// The entry of the comparison engine: compares two files line by line into a listing file.
#include <string>

namespace duoscan {

enum CompareResult : int {
    COMPARE_OK = 0,
    COMPARE_BUSY,           // another comparison is running; nothing was written
    COMPARE_NOT_FOUND,      // a path names no regular file or folder with a file; the listing is empty
    COMPARE_READ_FAILED,    // a file could not be read; it compared as far as it was read
    COMPARE_OUT_OF_MEMORY,  // the user did without memory; the listing is empty
    COMPARE_WRITE_FAILED,   // the listing could not be written; it is empty
};

struct CompareStatus {
    CompareResult result = COMPARE_OK;
    int error = 0;     // errno of a read or write failure
    std::string path;  // the path concerned
};

// Runs one comparison; comparisons run one at a time in the process.
CompareStatus ComparePaths(const char* leftPath, const char* rightPath, const char* outputPath);

}  // namespace duoscan
