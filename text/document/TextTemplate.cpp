/*
 * Hands the template three captureless factories; each call creates a fresh document, frame or
 * view on the heap.
 */
#include "text/document/TextTemplate.h"

#include "framework/DocTemplate.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireFrame.h"
#include "text/document/QuireView.h"

void SetTextDocumentFactories(CMultiDocTemplate& docTemplate) {
    docTemplate.SetFactories([] { return new CQuireDoc; }, [] { return new CQuireFrame; },
                             [] { return new CQuireView; });
}
