#pragma once
// The options sheet over a host of the test's own: its editor settings, a lexer folder, a count of
// reloads and an answer for the pages' dialogs; settings files in a temporary folder; every message
// box recorded and answered.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "common/Registry.h"
#include "options/OptionsHost.h"
#include "options/PropertiesSheet.h"
#include "options/PropertyPage.h"
#include "platform/MessageBox.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "text/document/EditorSettings.h"

namespace optionstest {

class TestHost : public COptionsHost {
public:
    CEditorSettings& GetEditorSettings() override { return settings; }
    void ApplyTabSettings(const ViewSettings&) override {}
    void ResetDocumentBackups() override {}
    void PruneDocumentBackups() override {}
    QString GetLexerFolder() const override { return lexerFolder; }
    void ReloadLexers(bool reapply) override { reloads += reapply ? 1 : 0; }
    int RunDialog(QDialog& dialog) override { return dialogs ? dialogs(dialog) : int(QDialog::Rejected); }

    CEditorSettings settings;
    QString lexerFolder;
    int reloads = 0;
    std::function<int(QDialog&)> dialogs;
};

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        common::SetRegistryFolder(m_dir.path());
    }
    void TearDown() override {
        m_sheet.reset();
        common::SetRegistryFolder({});
    }

    // A new sheet on its first page, shown.
    CPropertiesSheet& OpenSheet() {
        m_sheet =
            std::make_unique<CPropertiesSheet>(QStringLiteral("Document Properties"), nullptr, 0, m_host);
        m_sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_sheet.get()));
        return *m_sheet;
    }
    // Brings the page of that type forward, as a click on its tab does.
    template <typename Page>
    Page& ShowPage() {
        QTabWidget* tabs = m_sheet->GetTabControl();
        for (int i = 0; i < tabs->count(); ++i) {
            if (auto* page = qobject_cast<Page*>(tabs->widget(i))) {
                tabs->setCurrentIndex(i);
                return *page;
            }
        }
        ADD_FAILURE() << "no such page";
        std::abort();
    }
    // A click on the box itself, as a person makes it (a stretched button is not hit in its middle).
    static void Click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(button->fontMetrics().height() / 2, button->height() / 2));
    }
    template <typename Control>
    Control* Find(QWidget& parent, int id) {
        auto* control = parent.findChild<Control*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    QTemporaryDir m_dir;
    TestHost m_host;
    std::unique_ptr<CPropertiesSheet> m_sheet;
    testsupport::MessageBoxAnswerer m_boxes;
};

}  // namespace optionstest
