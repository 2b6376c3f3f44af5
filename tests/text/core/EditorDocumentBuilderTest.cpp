#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>

#include "text/core/EditorDocumentBuilder.h"
#include "text/core/MFCScintilla.h"
#include "text/core/ScintillaLoader.h"

namespace {

using Sci = QsciScintillaBase;

// True when the class type holds, offset bytes from its start, a (non-virtual) base of the class
// named base: the names, not the type_info objects, since the component keeps its own.
bool HoldsBaseAt(const std::type_info& type, const std::type_info& base, std::ptrdiff_t offset) {
    if (offset == 0 && std::strcmp(type.name(), base.name()) == 0) return true;
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type))
        return HoldsBaseAt(*single->__base_type, base, offset);
    const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type);
    if (!multiple) return false;
    for (unsigned k = 0; k < multiple->__base_count; ++k) {
        const abi::__base_class_type_info& info = multiple->__base_info[k];
        if (!info.__is_virtual_p() && HoldsBaseAt(*info.__base_type, base, offset - info.__offset()))
            return true;
    }
    return false;
}

// The builder calls the component's document through our declaration of its loader interface; that
// is sound only while the object the component returns is an ILoader, at the address it returns.
TEST(EditorDocumentBuilder, TheComponentsLoaderIsTheInterfaceWeDeclare) {
    CMFCScintilla editor;
    auto* loader = static_cast<ILoader*>(editor.CallForPtr(Sci::SCI_CREATELOADER, 16, 0));
    ASSERT_NE(loader, nullptr);
    const auto* whole = static_cast<const char*>(dynamic_cast<const void*>(loader));
    const std::type_info& type = typeid(*loader);
    EXPECT_TRUE(HoldsBaseAt(type, typeid(ILoader), reinterpret_cast<const char*>(loader) - whole))
        << "the component returns a " << type.name() << " that holds no " << typeid(ILoader).name();
    // The operations in their order: data goes in, the document comes out and is released.
    EXPECT_EQ(loader->AddData("ab\n", 3), 0);
    void* document = loader->ConvertToDocument();
    ASSERT_NE(document, nullptr);
    editor.CallPtr(Sci::SCI_SETDOCPOINTER, 0, document);
    editor.CallPtr(Sci::SCI_RELEASEDOCUMENT, 0, document);
    EXPECT_EQ(editor.Call(Sci::SCI_GETLENGTH), 3);
    EXPECT_EQ(editor.Call(Sci::SCI_GETLINECOUNT), 2);
}

TEST(EditorDocumentBuilder, PiecesBecomeTheShownDocumentWithNoUndoHistory) {
    CMFCScintilla editor;
    editor.PrepareEditor();
    CEditorDocumentBuilder builder;
    bool prepared = false;
    ASSERT_TRUE(builder.Begin(editor, 64, [&] {
        prepared = true;
        EXPECT_EQ(editor.Call(Sci::SCI_GETLENGTH), 0);
    }));
    EXPECT_TRUE(prepared);
    for (const char* piece : {"first line\n", "sec", "ond line\n"})
        ASSERT_TRUE(builder.Add(piece, std::strlen(piece)));
    ASSERT_TRUE(builder.Finish());
    const std::string expected = "first line\nsecond line\n";
    std::string text(expected.size() + 1, '\0');
    editor.Call(Sci::SCI_GETTEXT, text.size(), reinterpret_cast<intptr_t>(text.data()));
    EXPECT_EQ(text.c_str(), expected);
    EXPECT_EQ(editor.Call(Sci::SCI_CANUNDO), 0);
    EXPECT_EQ(editor.Call(Sci::SCI_GETMODIFY), 0);
}

}  // namespace
