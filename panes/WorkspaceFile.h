#pragma once
// The workspace file (".qpf"): an XML document whose ROOT element holds one NODE for the root
// folder, each NODE one NODE per child item in tree order, with the attributes label, pathname,
// encoding, type and folder in that order. Read and written through the program's XML layer.
#include <QString>
#include <cstdint>

class CBaseTreeCtrl;
class QTreeWidgetItem;

namespace workspace {

// A file beyond these is refused, so a hostile one cannot exhaust time, memory or the stack.
inline constexpr std::int64_t kMaxFileBytes = 64 * 1024 * 1024;
inline constexpr int kMaxDepth = 256;
inline constexpr std::int64_t kMaxNodes = 1'500'000;

// What reading a workspace file builds.
class CWorkspaceBuilder {
public:
    virtual ~CWorkspaceBuilder() = default;
    virtual QTreeWidgetItem* AddFolder(QTreeWidgetItem* parent, const QString& label) = 0;
    virtual void AddFile(const QString& path, QTreeWidgetItem* parent, std::int32_t type,
                         std::int32_t encoding) = 0;
};

// Reads the file into the builder. False, with the reason, for a file that cannot be read, is not
// a workspace (no ROOT element) or goes beyond the limits; nothing is built then.
bool ReadWorkspaceFile(const QString& path, CWorkspaceBuilder& builder, QString* error);
// Writes the tree's items (those with a data block) to the file, which is replaced only when
// complete. False, with the reason, when it cannot be written.
bool WriteWorkspaceFile(const QString& path, const CBaseTreeCtrl& tree, QString* error);

}  // namespace workspace
