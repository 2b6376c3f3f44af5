/*
 * Builds the whole dialog in its constructor: an icon beside a column of text labels, an OK button
 * under both, and a last row that only sets a width. Widgets are created without a parent and
 * become the dialog's children when their layouts join the grid installed on it.
 */
#include "options/AboutDlg.h"

#include "common/CaptionWidth.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 32;

QLabel* AddText(QVBoxLayout* column, const QString& text) {
    auto* label = new QLabel(text);
    // Plain text keeps Qt from guessing a format, so the line breaks in the strings show as
    // written.
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    return label;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Mirelight Scrivora"));
    // A modal frame with a caption and a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* icon = new QLabel;
    icon->setPixmap(QIcon(QStringLiteral(":/icons/scrivora.svg")).pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop);

    auto* column = new QVBoxLayout;
    AddText(column, QStringLiteral("Mirelight Scrivora"));
    AddText(column, QStringLiteral("Version 3.0"));
    AddText(column, QStringLiteral("Copyright (C) Mirelight.\nAll rights reserved."));
    m_wndCredits = AddText(column, QStringLiteral("The editing component is QScintilla,\n"
                                                  "a Qt port of the Scintilla editing component,\n"
                                                  "used under its licence."));
    m_wndCredits->setObjectName(QLatin1String(kCreditsName));
    // The face of the standard interface font at 7 points; the label owns its font.
    QFont credits(QApplication::font().family());
    credits.setPointSize(kCreditsPointSize);
    m_wndCredits->setFont(credits);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    // Enter closes the box as a click on OK does.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0);
    grid->addLayout(column, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    // The row has no height; its width keeps the dialog from getting narrower than the value
    // CaptionWidth returns, even when the labels need less.
    grid->addItem(new QSpacerItem(common::CaptionWidth(*this), 0), 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The dialog takes its size from the layout, and the user cannot change it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}
