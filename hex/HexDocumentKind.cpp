/*
 * Supplies the template with three factories, for the document, its frame and its view, each
 * making a new object per call.
 */
#include "hex/HexDocumentKind.h"

#include <memory>

#include "framework/DocTemplate.h"
#include "hex/HexDocument.h"
#include "hex/HexEditView.h"
#include "hex/HexFrame.h"

namespace hex {

void SetHexFactories(CMultiDocTemplate& docTemplate) {
    docTemplate.SetFactories([]() -> CDocument* { return new CHexDocument; },
                             []() -> CMDIChildWnd* { return new CHexFrame; },
                             []() -> CView* {
                                 // The unique_ptr deletes the view when Create fails, and the
                                 // template then receives null; on success ownership passes to the
                                 // caller.
                                 auto view = std::make_unique<CHexEditView>();
                                 return view->Create() ? view.release() : nullptr;
                             });
}

}  // namespace hex
