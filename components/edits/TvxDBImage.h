#pragma once

#include "ControlDeCampo.h"

#include <QFrame>
#include <QPixmap>

#include <functional>

class QMenu;

namespace db {
class DataSource;
}

// The data picture: shows the image stored in its field and offers its own popup menu to
// insert a picture from a file, delete it, and cut, copy and paste it through the clipboard.
// The commands that change the field do nothing on a read-only control. Enter and Down move
// the focus on, Up back (EnterToTab); its labels turn bold while it has the focus (Etiqueta).
class TvxDBImage : public QFrame, public ControlDeCampoConEtiquetas {
    Q_OBJECT
public:
    explicit TvxDBImage(QWidget* parent = nullptr);
    ~TvxDBImage() override;

    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_link.SetReadOnly(readOnly); }

    bool DefaultMenu() const { return m_defaultMenu; }
    void SetDefaultMenu(bool on) { m_defaultMenu = on; }

    QMenu* PopupMenu() const { return m_menu; }
    const QPixmap& Picture() const { return m_picture; }

    // The menu's commands. Errors of the dataset reach the caller.
    void InsertarImagen();
    void BorrarImagen();
    void CortarImagen();
    void CopiarImagen();
    void PegarImagen();

    std::function<void(TvxDBImage&, int& key, Qt::KeyboardModifiers)> OnKeyDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void mostrarCampo();
    // Puts the dataset in edit mode for a command; false on a read-only control.
    bool editar();
    void guardar(const QByteArray& bytes);

    QMenu* m_menu;
    QPixmap m_picture;
    bool m_defaultMenu = false;
};
