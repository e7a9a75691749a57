/*
 * Builds a line edit with a browse button beside it. The button opens a folder-only file dialog
 * that starts at the typed text, and a picked folder goes back through SetText. The line edit's
 * textChanged is relayed as the widget's own signal, so typing, SetText and a picked folder are
 * all reported the same way.
 */
#include "ui/DirectoryEdit.h"

#include "ui/Modal.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace ui {

DirectoryEdit::DirectoryEdit(QWidget* parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edit"));
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("browse"));
    m_button->setText(QStringLiteral("..."));
    // Clicking the button leaves focus in the line edit, which is also the widget's focus proxy.
    m_button->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &DirectoryEdit::textChanged);
    connect(m_button, &QToolButton::clicked, this, &DirectoryEdit::Browse);
}

QString DirectoryEdit::Text() const { return m_edit->text(); }

void DirectoryEdit::SetText(const QString& text)
{
    // QLineEdit::setText also clears the selection and undo history and moves the cursor to the
    // end, so an unchanged text is not set again.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void DirectoryEdit::Browse()
{
    QFileDialog dialog(this, m_dialogTitle, m_edit->text());
    dialog.setObjectName(QStringLiteral("DialogoDirectorio"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // An accepted dialog with no selection leaves the text as it is.
    if (ejecutarModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SetText(dialog.selectedFiles().constFirst());
}

} // namespace ui
