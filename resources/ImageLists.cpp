/*
 * Turns a bitmap id into a list of icons read from SVG files in the embedded Qt resources; the
 * order of the names in each case is the image position that users of the list address.
 */
#include "resources/ImageLists.h"

#include <QString>
#include <initializer_list>

// Stands outside the namespaces because Q_INIT_RESOURCE declares a global function and does not
// link when used inside one.
static void InitImageResources() {
    Q_INIT_RESOURCE(icons);
}

namespace res {
namespace {

std::vector<QIcon> Icons(std::initializer_list<const char*> names) {
    static const bool initialised = (InitImageResources(), true);
    (void)initialised;
    std::vector<QIcon> icons;
    for (const char* name : names)
        icons.emplace_back(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
    return icons;
}

}  // namespace

std::vector<QIcon> ImageList(UINT bitmapId) {
    switch (bitmapId) {
        case IDB_EXPLORER_TABS:
            return Icons({"projectexplorer", "fileexplorer", "codelibrary", "listexplorer"});
        case IDB_TEMPLATE_ITEMS:
            return Icons({"bookopen", "book", "template", "templatechecked"});
        case IDB_PROJECT_ITEMS:
            return Icons({"folder", "folderopen", "binaryfile", "textfile"});
        default:
            return {};
    }
}

}  // namespace res
