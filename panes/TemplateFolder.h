#pragma once
// The template folder on disk: every file below it is a template, every sub-folder a category.
// Every change the Code Library makes goes through here: names are checked as a whole, new paths
// stay inside the folder, renames and moves never replace anything, and deletions go to the trash.
#include <QByteArray>
#include <QString>
#include <vector>

// What a file operation gave: errno 0 when it was done, otherwise the reason for a message.
struct TemplateFileResult {
    int error = 0;
    QString reason;
    bool ok() const { return error == 0; }
};

// A directory entry of the template folder.
struct TemplateEntry {
    QString name;
    QString path;
    bool folder = false;
    bool link = false;  // a symbolic link: listed, never descended into
};

class CTemplateFolder {
public:
    // A template is read up to this many bytes.
    static constexpr qint64 kMaxTemplateBytes = 250000;

    // folder: the "TemplateSettings" \ "Directory" setting.
    explicit CTemplateFolder(const QString& folder = {});

    // The folder as the setting gives it.
    const QString& GetSetting() const { return m_setting; }
    // The folder, cleaned; empty unless the setting is an absolute path.
    const QString& GetPath() const { return m_path; }
    // Only an absolute folder can be changed: an empty or relative one would put files in the
    // current folder or at "/".
    bool IsUsable() const { return !m_path.isEmpty(); }
    QString UnusableMessage() const;

    // Not empty, not "." or "..", and none of / \ : * ? " < > | or NUL, so that the name is one
    // entry of the folder and the folder still syncs to other systems.
    static bool IsValidName(const QString& name);
    static bool IsForbiddenCharacter(QChar c);
    // The template folder itself and everything below it.
    bool Contains(const QString& path) const;
    // The path of the entry name in folder (one of the library); empty when the name is not valid
    // or the path would leave the library.
    QString ChildPath(const QString& folder, const QString& name) const;

    // The entries of a folder, folders and files together, ordered by name without regard to case.
    // Names that are not valid UTF-8 name no file and are left out.
    static std::vector<TemplateEntry> List(const QString& folder);

    // At most the first kMaxTemplateBytes bytes, up to the first NUL; empty when it cannot be read.
    // whole, when given, tells whether that is all of the file.
    static QByteArray ReadTemplateFile(const QString& path, bool* whole = nullptr);
    // Changes below the folder. Each path is reached from the folder one name at a time without
    // following a symbolic link, so a folder swapped for a link since it was checked leads nowhere
    // outside; a path through a link, a link as the last name or a path outside the folder is refused
    // (ELOOP, EXDEV).
    // The text's bytes as they are, through the one save path.
    TemplateFileResult WriteTemplateFile(const QString& path, const QByteArray& text) const;
    TemplateFileResult MakeFolder(const QString& path) const;
    // A rename that never replaces: an existing target gives EEXIST.
    TemplateFileResult Move(const QString& from, const QString& to) const;
    // To the trash; a symbolic link goes itself, never what it points to.
    static TemplateFileResult MoveToTrash(const QString& path);
    static bool IsLink(const QString& path);
    // Anything by that name, a symbolic link that points nowhere included.
    static bool Exists(const QString& path);

    // The setting from the machine file ("TemplateSettings" \ "Directory"); at a first start (the
    // default folder does not exist yet) the shipped templates are copied there.
    static CTemplateFolder FromSettings();
    // Copies the shipped templates into folder, keeping any file already there.
    static void InstallShippedTemplates(const QString& folder, const QString& shippedFolder);
    // Where the program's own templates were installed; empty when nowhere.
    static QString FindShippedTemplateFolder();

private:
    class CParentFolder;

    QString m_setting;
    QString m_path;
};
