#pragma once
// A shown main frame with the real hex component loaded by path, as the program loads it, and
// files written into the test's folder.
#include <QLibrary>

#include "FrameTestSupport.h"
#include "hex/HexDocumentKind.h"
#include "tests/support/FileBytes.h"

namespace apptest {

class FrameWithHexTest : public FrameWithDocumentsTest {
protected:
    static void SetUpTestSuite() {
        static QLibrary library(QString::fromUtf8(NIBBLESTONE_LIBRARY_PATH));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    }
    void SetUp() override {
        FrameWithDocumentsTest::SetUp();
        hex::SetHexFactories(*theApp.GetHexTemplate());
    }
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(testsupport::WriteFileData(path, bytes));
        return path;
    }
};

}  // namespace apptest
