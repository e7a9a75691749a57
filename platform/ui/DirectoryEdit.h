#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ui {

// A folder typed in a line or picked with the system folder dialog (run through ejecutarModal,
// so a test answers it). textChanged is raised for typing, for SetText and for a picked folder.
class DirectoryEdit : public QWidget {
    Q_OBJECT
public:
    explicit DirectoryEdit(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    // Caption of the folder dialog.
    QString DialogTitle() const { return m_dialogTitle; }
    void SetDialogTitle(const QString& title) { m_dialogTitle = title; }

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* button() const { return m_button; }

    // Opens the folder dialog on the current folder; a picked folder replaces the text.
    void Browse();

signals:
    void textChanged(const QString& text);

private:
    QLineEdit* m_edit;
    QToolButton* m_button;
    QString m_dialogTitle;
};

} // namespace ui
