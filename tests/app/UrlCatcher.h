#pragma once
// Receives the addresses handed to the desktop for the schemes given, so no application starts.
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>
#include <initializer_list>
#include <vector>

namespace apptest {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(std::initializer_list<const char*> schemes = {"file"}) : m_schemes(schemes) {
        for (const char* scheme : m_schemes) QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~UrlCatcher() override {
        for (const char* scheme : m_schemes) QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }

private:
    std::vector<const char*> m_schemes;
};

}  // namespace apptest
