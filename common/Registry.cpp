/*
 * Serves typed settings from up to three file-backed stores, one for each RegistryRoot, shared by
 * the whole process. A CRegistryManager call goes through Store(), which opens the store on first
 * use; the getters then convert the QVariant they read, or fall back to a default. One mutex
 * guards the table of stores and the folder, but Store() releases it before the caller uses the
 * store. So no call on a store may be running while SetRegistryFolder or CreateClassesRootFile
 * drops it.
 */
#include "common/Registry.h"

#include "common/MachineDefaults.h"
#include "common/SettingsStore.h"
#include "platform/AtomicSaveQt.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <memory>
#include <mutex>

namespace common {
namespace {

// The slashes at both ends let the folder and the file name be joined to it as they are.
constexpr const char* kCompanyFolder = "/Mirelight/";
constexpr std::uint32_t kColourMask = 0xFFFFFFFFu;
constexpr qsizetype kColourBytes = 4;
constexpr int kDecimal = 10;
constexpr int kHex = 16;

// The slot index is the numeric value of RegistryRoot, so a new root needs a larger array as well
// as a name in FileName.
struct Stores {
    std::mutex mutex;
    QString folder;
    std::array<std::unique_ptr<CSettingsStore>, 3> open;
};

Stores& TheStores() {
    static Stores stores;
    return stores;
}

// CurrentUser leaves the switch for the last return, which gives the function a result for every
// value.
QString FileName(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::LocalMachine:
            return QStringLiteral("Scrivora-machine.conf");
        case RegistryRoot::ClassesRoot:
            return QStringLiteral("Scrivora-classes.conf");
        case RegistryRoot::CurrentUser:
            break;
    }
    return QStringLiteral("Scrivora.conf");
}

// Reads stores.folder, so the caller must already hold the mutex.
QString ConfigFolder(const Stores& stores) {
    if (!stores.folder.isEmpty()) return stores.folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// The lock covers the lookup and the opening, so two threads asking for the same root at once get
// one store. The constructor runs with the mutex held; code it calls must not come back through
// CRegistryManager, or it would wait for itself.
CSettingsStore& Store(RegistryRoot root) {
    Stores& stores = TheStores();
    std::lock_guard lock(stores.mutex);
    auto& slot = stores.open[static_cast<size_t>(root)];
    if (!slot) {
        const QString path = ConfigFolder(stores) + QLatin1String(kCompanyFolder) + FileName(root);
        const auto missing = root == RegistryRoot::ClassesRoot ? CSettingsStore::Missing::LeaveAlone
                                                               : CSettingsStore::Missing::Create;
        // Stays empty for the other two roots, which therefore start without defaults.
        CSettingsStore::Seeder seeder;
        if (root == RegistryRoot::LocalMachine) seeder = SeedMachineDefaults;
        slot = std::make_unique<CSettingsStore>(path, missing, seeder);
    }
    return *slot;
}

// A 32-bit registry number from whatever the file holds; nullopt when it holds no number.
std::optional<std::uint32_t> ToDword(const QVariant& data) {
    // Four bytes are taken as a little-endian number even when they happen to be digits: 01 02 03
    // 00 gives 0x00030201. The loop starts at the last byte, which ends up highest.
    if (data.typeId() == QMetaType::QByteArray && data.toByteArray().size() == kColourBytes) {
        const QByteArray bytes = data.toByteArray();
        std::uint32_t v = 0;
        for (int i = kColourBytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[i]);
        return v;
    }
    const QString text = data.toString().trimmed();
    bool ok = false;
    // Parsing in 64 bits leaves room for both signed and unsigned 32-bit spellings. Hexadecimal is
    // tried only after decimal has failed and only with the 0x prefix, so "10" is ten and "0x10"
    // is sixteen.
    qlonglong v = text.toLongLong(&ok, kDecimal);
    if (!ok && text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = text.mid(2).toLongLong(&ok, kHex);
    // Accepts -2147483648 to 4294967295 and refuses the rest instead of cutting off bits. "-1" and
    // "4294967295" both become 0xFFFFFFFF, while "4294967296" gives nullopt.
    if (!ok || v < INT32_MIN || v > static_cast<qlonglong>(kColourMask)) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

}  // namespace

int CRegistryManager::GetProfileInt(const QString& section, const QString& value, int def) const {
    const auto data = Store(m_root).Read(section, value);
    if (!data) return def;
    const auto dword = ToDword(*data);
    // The cast brings the sign back: a stored 4294967295 reads as -1.
    return dword ? static_cast<std::int32_t>(*dword) : def;
}

bool CRegistryManager::WriteProfileInt(const QString& section, const QString& value, int data) const {
    return Store(m_root).Write(section, value, data);
}

QString CRegistryManager::GetProfileString(const QString& section, const QString& value,
                                           const QString& def) const {
    const auto data = Store(m_root).Read(section, value);
    if (!data) return def;
    // A value held as a list is put together again as one text: the items a and b give "a, b".
    if (data->typeId() == QMetaType::QStringList) return data->toStringList().join(QStringLiteral(", "));
    if (data->typeId() == QMetaType::QByteArray) return QString::fromUtf8(data->toByteArray());
    return data->toString();
}

bool CRegistryManager::WriteProfileString(const QString& section, const QString& value,
                                          const QString& data) const {
    return Store(m_root).Write(section, value, data);
}

std::uint32_t CRegistryManager::GetProfileColor(const QString& section, const QString& value,
                                                std::uint32_t def) const {
    const auto data = Store(m_root).Read(section, value);
    if (!data) return def;
    // Stays unsigned, unlike GetProfileInt, so a stored -1 reads as 0xFFFFFFFF.
    return ToDword(*data).value_or(def);
}

bool CRegistryManager::WriteProfileColor(const QString& section, const QString& value,
                                         std::uint32_t colour) const {
    // Widened so that a colour with its top bit set is handed over as a positive number, within
    // the range ToDword accepts.
    return Store(m_root).Write(section, value, static_cast<qulonglong>(colour));
}

QByteArray CRegistryManager::GetProfileBinary(const QString& section, const QString& value) const {
    const auto data = Store(m_root).Read(section, value);
    // Text and numbers are not converted to bytes. A missing value and an empty array look the
    // same here; HasValue tells them apart.
    if (!data || data->typeId() != QMetaType::QByteArray) return {};
    return data->toByteArray();
}

bool CRegistryManager::WriteProfileBinary(const QString& section, const QString& value,
                                          const QByteArray& data) const {
    return Store(m_root).Write(section, value, data);
}

bool CRegistryManager::HasValue(const QString& section, const QString& value) const {
    // Counts a value of any type, even one for which a typed getter would return its default.
    return Store(m_root).Read(section, value).has_value();
}

QStringList CRegistryManager::EnumValues(const QString& section) const {
    return Store(m_root).ValueNames(section);
}

bool CRegistryManager::DeleteValue(const QString& section, const QString& value) const {
    return Store(m_root).DeleteValue(section, value);
}

bool CRegistryManager::DeleteKey(const QString& section) const {
    return Store(m_root).DeleteSection(section);
}

bool CRegistryManager::Sync() const {
    return Store(m_root).Sync();
}

bool CRegistryManager::IsWritable() const {
    return Store(m_root).IsWritable();
}

QString CRegistryManager::FilePath() const {
    return Store(m_root).FilePath();
}

QString CRegistryManager::LoadError() const {
    return Store(m_root).LoadError();
}

QString CRegistryManager::WriteError() const {
    return Store(m_root).WriteError();
}

void SetRegistryFolder(const QString& folder) {
    Stores& stores = TheStores();
    std::lock_guard lock(stores.mutex);
    // A store keeps the path it was built with, so each one is closed here and the next Store()
    // call builds its path from the new folder.
    for (auto& slot : stores.open) slot.reset();
    stores.folder = folder;
}

void SyncRegistry() {
    Stores& stores = TheStores();
    std::lock_guard lock(stores.mutex);
    for (auto& slot : stores.open) {
        // Roots not used so far stay unopened. The result of Sync is dropped, so one failing store
        // does not keep the others from being written.
        if (slot) slot->Sync();
    }
}

bool CreateClassesRootFile() {
    Stores& stores = TheStores();
    // The mutex is not recursive, so the path is built here from ConfigFolder and not asked of
    // Store(), which would lock it again.
    std::lock_guard lock(stores.mutex);
    const QString path =
        ConfigFolder(stores) + QLatin1String(kCompanyFolder) + FileName(RegistryRoot::ClassesRoot);
    // An existing file keeps its contents, and a store already open on it stays open.
    if (QFileInfo::exists(path)) return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !platform::SaveFileAtomically(path, {}))
        return false;
    // A store opened while the file was missing stays read-only: open it afresh.
    stores.open[static_cast<size_t>(RegistryRoot::ClassesRoot)].reset();
    return true;
}

}  // namespace common
