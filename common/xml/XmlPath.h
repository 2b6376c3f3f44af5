#pragma once
// The location paths the program queries with: element names separated by "/", "//" for any depth
// below, a leading "/" or "//" for the document root, "*" for any element and "." for the context
// node itself.
#include <QString>
#include <optional>
#include <vector>

#include "common/xml/XmlNode.h"

// The nodes the path selects from the context node, in document order and without repeats;
// nullopt for a null context or an expression outside the forms above.
std::optional<std::vector<XmlNodePtr>> SelectXmlPath(const XmlNodePtr& context, const QString& path);
