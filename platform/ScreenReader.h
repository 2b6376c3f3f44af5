#pragma once
// Whether a screen reader listens. Qt's bridge to assistive technology stays connected whenever the
// accessibility bus exists, since it reads the bus's status only once, at start; what the program
// spends on accessibility follows the status the bus announces instead (org.a11y.Status, read at
// start and followed as it changes). Without a session bus, or with no status on it, Qt's own
// accessibility switch decides.
#include <QAccessible>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace platform {

class CScreenReader : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT

public:
    // The process's one watcher. It follows the session bus where the platform has a bridge to
    // assistive technology, and no bus where none could hear the program.
    static CScreenReader& Instance();

    bool IsOn() const { return m_on; }
    // Follows the status on the bus at address instead; empty: no bus. Tests start a bus of their own.
    void Follow(const QString& busAddress);

    void accessibilityActiveChanged(bool active) override;

signals:
    void Changed(bool on);

private slots:
    void OnPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    struct Bus;

    explicit CScreenReader(QObject* parent);
    ~CScreenReader() override;
    void Watch(std::unique_ptr<Bus> bus);
    void Read();
    void Take(const QVariantMap& properties);
    void Update();

    std::unique_ptr<Bus> m_bus;
    // Whether the bus last said a screen reader is on; nothing while no status service answers.
    std::optional<bool> m_screenReader;
    // Replies to a read made before the bus was last changed are stale.
    unsigned m_generation = 0;
    // Qt's switch, as its last change said.
    bool m_accessible = QAccessible::isActive();
    bool m_on = false;
};

}  // namespace platform
