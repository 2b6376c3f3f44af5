#pragma once
// The hex document kind: what its template creates.
class CMultiDocTemplate;

namespace hex {

// Makes the template create a CHexDocument in a CHexFrame with a CHexEditView.
void SetHexFactories(CMultiDocTemplate& docTemplate);

}  // namespace hex
