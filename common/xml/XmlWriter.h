#pragma once
// Writes a node tree as UTF-8 XML with a declaration that says so.
#include "common/xml/XmlNode.h"

class QIODevice;

// False when the device fails or the tree holds something XML cannot carry (a character XML does
// not allow, a comment with "--", a processing instruction with "?>").
bool WriteXmlDocument(const CXmlNode& document, QIODevice& device);
