/*
 * Gives compare tests a running main frame and document template whose settings and temporary
 * files stay in a directory of their own. SetUp redirects the registry folder and TMPDIR before
 * the test body, OpenMain then builds the frame and the template that NewCompareDocument needs,
 * and TearDown closes both before it puts the redirections back. Settle runs between the closing
 * steps so that deferred deletions happen while the main frame still exists.
 */
#pragma once
// A main frame with the compare document kind, settings and temporary files in a fresh folder,
// and the message-box answerer, which records every box.
#include "common/Registry.h"
#include "compareui/CompareDocument.h"
#include "compareui/CompareDocumentKind.h"
#include "compareui/CompareView.h"
#include "framework/ChildFrame.h"
#include "framework/DocTemplate.h"
#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"
#include "tests/support/CommandFrame.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageBoxAnswerer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace comparetest {

class CompareTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        common::SetRegistryFolder(m_dir.path());
        QDir(m_dir.path()).mkdir(QStringLiteral("tmp"));
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", TempFolder().toLocal8Bit());
    }
    void TearDown() override {
        // The window goes first, while the registry folder and TMPDIR still point into m_dir, so
        // anything written on closing stays there.
        CloseMain();
        qputenv("TMPDIR", m_oldTmp);
        common::SetRegistryFolder({});
    }

    QString TempFolder() const { return m_dir.filePath(QStringLiteral("tmp")); }

    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = m_dir.filePath(name);
        // The name may contain subfolders, and writing a file does not create them.
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(testsupport::WriteFileData(path, bytes));
        return path;
    }

    CMDIFrameWnd& OpenMain() {
        m_main = testsupport::MakeCommandFrame(m_app);
        m_template =
            std::make_unique<CMultiDocTemplate>(res::IDR_COMPARE_DOCUMENT, QStringLiteral("\nCompare\n"));
        compareui::SetCompareFactories(*m_template);
        m_main->resize(800, 500);
        m_main->show();
        return *m_main;
    }

    void CloseMain() {
        // TearDown calls this for every test, also when no frame was opened or the test has closed
        // it already.
        if (!m_main) return;
        if (m_template) m_template->CloseAllDocuments();
        Settle();
        m_template.reset();
        m_main.reset();
        m_app.m_pMainWnd = nullptr;
        Settle();
    }

    static void Settle() {
        QApplication::processEvents();
        // Objects given to deleteLater can outlive a plain processEvents call made outside an
        // event loop, so their deletion is forced here.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    CCompareDocument* NewCompareDocument() {
        // OpenMain must have run, since m_template is null before it. The result is null when no
        // document was opened.
        return qobject_cast<CCompareDocument*>(m_template->OpenDocumentFile({}));
    }

    static CCompareView* ViewOf(CDocument* doc) {
        return doc ? qobject_cast<CCompareView*>(doc->GetFirstView()) : nullptr;
    }

    QStringList TempFiles() const {
        return QDir(TempFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    CWinApp m_app;
    QTemporaryDir m_dir;
    QByteArray m_oldTmp;
    testsupport::MessageBoxAnswerer m_boxes;
    std::unique_ptr<CMDIFrameWnd> m_main;
    std::unique_ptr<CMultiDocTemplate> m_template;
};

}  // namespace comparetest
