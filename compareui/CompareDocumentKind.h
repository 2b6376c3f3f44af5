#pragma once
// The compare document kind: what its template creates.
class CMultiDocTemplate;

namespace compareui {

// Makes the template create a CCompareDocument in a CCompareFrame with a CCompareView.
void SetCompareFactories(CMultiDocTemplate& docTemplate);

}  // namespace compareui
