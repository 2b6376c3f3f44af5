#pragma once
// The component's loader interface, which SCI_CREATELOADER returns: a document being built off-screen.
// The component does not install the header that declares it, so it is declared here exactly as the
// component declares it (same name, namespace, operations and order): the object the call returns
// then really is of this type. EditorDocumentBuilderTest pins this against the installed component.
#include <cstddef>

class ILoader {
public:
    virtual int Release() = 0;
    // Returns one of the component's status codes (0 on success).
    virtual int AddData(const char* data, ptrdiff_t length) = 0;
    // Ends the load and returns the document, holding one reference.
    virtual void* ConvertToDocument() = 0;
};
