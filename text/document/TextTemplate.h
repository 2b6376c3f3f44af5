#pragma once
// The text template's kinds: its documents, frames and views are CQuireDoc, CQuireFrame and
// CQuireView.
class CMultiDocTemplate;

void SetTextDocumentFactories(CMultiDocTemplate& docTemplate);
