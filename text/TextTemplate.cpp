/*
 * Gives a document template its document, frame and view factories; each call returns a newly
 * allocated object.
 */
#include "text/TextTemplate.h"

#include "framework/DocTemplate.h"
#include "text/QuireDoc.h"
#include "text/QuireFrame.h"
#include "text/QuireView.h"

void SetTextDocumentFactories(CMultiDocTemplate& docTemplate) {
    docTemplate.SetFactories([] { return new CQuireDoc; }, [] { return new CQuireFrame; },
                             [] { return new CQuireView; });
}
