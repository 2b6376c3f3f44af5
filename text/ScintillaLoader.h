#pragma once
// The component's loader interface, as SCI_CREATELOADER returns it: a document being built off-screen.
// Declared here because the component's own headers are not installed with it.
#include <cstddef>

class IScintillaLoader {
public:
    virtual int Release() = 0;
    // Returns one of the component's status codes (0 on success).
    virtual int AddData(const char* data, ptrdiff_t length) = 0;
    // Ends the load and returns the document, holding one reference.
    virtual void* ConvertToDocument() = 0;

protected:
    ~IScintillaLoader() = default;
};
