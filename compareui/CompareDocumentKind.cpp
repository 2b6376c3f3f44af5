/*
 * Gives the template one factory each for the document, the frame and the view of a comparison.
 */
#include "compareui/CompareDocumentKind.h"

#include "compareui/CompareDocument.h"
#include "compareui/CompareFrame.h"
#include "compareui/CompareView.h"
#include "framework/DocTemplate.h"

#include <memory>

namespace compareui {

void SetCompareFactories(CMultiDocTemplate& docTemplate) {
    docTemplate.SetFactories([]() -> CDocument* { return new CCompareDocument; },
                             []() -> CMDIChildWnd* { return new CCompareFrame; },
                             []() -> CView* {
                                 // The unique_ptr owns the view until Create succeeds, so a failed
                                 // Create deletes it and the factory returns null.
                                 auto view = std::make_unique<CCompareView>();
                                 return view->Create() ? view.release() : nullptr;
                             });
}

}  // namespace compareui
